package android.content;

// Stands in for the platform's context type, the one the device-tools plug-in takes.
public abstract class Context {
  public abstract Context getApplicationContext();
}
