package com.vantor.tools;

// Stands in for the plug-in.
public class Address {
  public static String GetEthernetNetAddress() { return "192.168.17.4"; }
}
