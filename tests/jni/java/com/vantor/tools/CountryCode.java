package com.vantor.tools;

import android.content.Context;

// Stands in for the plug-in: answers the code the test sets, and notes the context it was given.
public class CountryCode {
  public static String answer = "DE";
  public static String lastContext = "";

  public static String GetCountryCode(Context context) {
    lastContext = String.valueOf(context);
    return answer;
  }
}
