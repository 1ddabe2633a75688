package com.vnt.ads;

import java.util.ArrayList;
import java.util.List;

// Stand-in for the advert SDK's Android class: writes down every call with its arguments and their kinds,
// answers as the test tells it, and can report to its listener from a thread of its own.
public final class VantorAds {
  private static final VantorAds INSTANCE = new VantorAds();
  public static final List<String> calls = new ArrayList<>();
  // Names of the bool methods that answer true.
  public static String trueAnswers = "";
  // The start methods refuse the key, repeating it in their message as careless SDKs do.
  public static boolean refuseKey = false;
  private VantorAdsListener listener;

  public static VantorAds getInstance() { return INSTANCE; }

  private static void record(String name, Object... args) {
    StringBuilder line = new StringBuilder(name).append('(');
    for (int i = 0; i < args.length; ++i) {
      if (i > 0) line.append(',');
      Object arg = args[i];
      String kind = arg == null ? "null" : arg instanceof Boolean ? "boolean" : arg.getClass().getSimpleName();
      line.append(kind).append(':').append(arg);
    }
    synchronized (calls) { calls.add(line.append(')').toString()); }
  }
  private static boolean answer(String name) { record(name); return (',' + trueAnswers + ',').contains(',' + name + ','); }
  private static String text(String name) { record(name); return name + "-answer"; }

  public String ver() { return "stand-in 1.0"; }
  public void setListener(VantorAdsListener listener) { this.listener = listener; record("setListener", listener == null ? null : "listener"); }

  public void startWaterfallMode(Object activity, String appId, String secret, String clientVersion, boolean initializeAdjust) { record("startWaterfallMode", activity, appId, secret, clientVersion, initializeAdjust); }
  public void setAdapterPlacementId(String adapter, String video, String image) { record("setAdapterPlacementId", adapter, video, image); }
  public void startRTBMode(Object activity, String appId, String clientVersion, boolean initializeAdjust) { record("startRTBMode", activity, appId, clientVersion, initializeAdjust); }
  public void startMixedMode(Object activity, String appId, String secret, String clientVersion, boolean initializeAdjust) {
    record("startMixedMode", activity, appId, secret, clientVersion, initializeAdjust);
    if (refuseKey) throw new IllegalArgumentException("unknown application key " + secret + " for " + appId);
  }
  public void setDebugEnabled(boolean debugEnabled, String androidId, String GAID) { record("setDebugEnabled", debugEnabled, androidId, GAID); }
  public void reload() { record("reload"); }
  public boolean isInitialized() { return answer("isInitialized"); }
  public void checkAdapter() { record("checkAdapter"); }
  public String getCustomParameter1() { return text("getCustomParameter1"); }
  public String getCustomParameter2() { return text("getCustomParameter2"); }
  public String getCustomParameter3() { return text("getCustomParameter3"); }
  public String getCustomParameter4() { return text("getCustomParameter4"); }
  public boolean checkUpdate() { return answer("checkUpdate"); }
  public boolean checkRestart() { return answer("checkRestart"); }
  public void rewardedVideoRequest(String displayId) { record("rewardedVideoRequest", displayId); }
  public void interstitialRequest(String displayId) { record("interstitialRequest", displayId); }
  public boolean isRewardedVideoReady() { return answer("isRewardedVideoReady"); }
  public void rewardedVideoShow(String displayId) { record("rewardedVideoShow", displayId); }
  public boolean isInterstitialReady() { return answer("isInterstitialReady"); }
  public void interstitialShow(String displayId) { record("interstitialShow", displayId); }
  public void setAdjustAccountUid(String accoutUid) { record("setAdjustAccountUid", accoutUid); }
  public String getAdjustAttributionNetwork() { return text("getAdjustAttributionNetwork"); }
  public void userAlive() { record("userAlive"); }
  public void fixUnexpectedShutdown() { record("fixUnexpectedShutdown"); }
  public String getRewardedVideoReadyInfo() { return text("getRewardedVideoReadyInfo"); }
  public String getInterstitialReadyInfo() { return text("getInterstitialReadyInfo"); }

  // The three reports from a thread of the SDK, after the Object methods every proxy must answer.
  public static String reportFromThread() throws InterruptedException {
    final VantorAdsListener to = INSTANCE.listener;
    final StringBuilder seen = new StringBuilder();
    Thread sdk = new Thread(() -> {
      seen.append(to.toString()).append(' ').append(to.equals(to)).append(' ').append(to.hashCode() == to.hashCode());
      to.onSdkInitialized();
      to.onRewarded("SIGN", "Stand", "REWARDED_VIDEO", "p1");
      to.onClosed("SIGN", "Stand", "REWARDED_VIDEO", "p1", true);
    });
    sdk.start();
    sdk.join();
    return seen.toString();
  }
}
