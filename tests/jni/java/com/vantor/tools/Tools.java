package com.vantor.tools;

import android.content.Context;
import java.util.ArrayList;
import java.util.List;

// Stands in for the plug-in: writes every call down with its arguments.
public class Tools {
  public static final List<String> calls = new ArrayList<>();

  public static void RestartAPP(Context context) { calls.add("RestartAPP " + context); }

  public static void Vibrate(Context context, long milliseconds, int amplitude) {
    calls.add("Vibrate " + context + " " + milliseconds + " " + amplitude);
  }
}
