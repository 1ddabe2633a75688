package com.trackfall.test;

import android.content.Context;

// Stands in for the app's activity and its application context.
public class ToolsActivity extends Context {
  static final class Application extends Context {
    @Override
    public Context getApplicationContext() { return this; }
    @Override
    public String toString() { return "Application"; }
  }

  private final Context application = new Application();

  @Override
  public Context getApplicationContext() { return application; }
  @Override
  public String toString() { return "ToolsActivity"; }
}
