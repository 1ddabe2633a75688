package com.trackfall.ads;

import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;

// Forwards every call made on a listener proxy to the game's native side, which answers it.
public final class NativeInvocationHandler implements InvocationHandler {
  @Override
  public native Object invoke(Object proxy, Method method, Object[] args) throws Throwable;
}
