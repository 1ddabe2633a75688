package com.trackfall.test;

// Stands in for the app's current activity.
public class TestActivity {
  @Override
  public String toString() { return "TestActivity"; }
}
