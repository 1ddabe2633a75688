package com.vnt.ads;

// Stand-in for the SDK's listener interface: the three reports, as the game's bridge expects them.
public interface VantorAdsListener {
  void onRewarded(String displayId, String adapter, String type, String placementId);
  void onClosed(String displayId, String adapter, String type, String placementId, boolean isFixUnexpectedShutdown);
  void onSdkInitialized();
}
