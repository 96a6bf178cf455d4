package com.wordgrove.bridge;

import com.tessel.TesselAds;

/** The advertising plug-in's callback proxy: the start and finish answers of every show. */
public final class TesselAdsDelegate implements TesselAds.PluginDelegate {
    private final long sink;

    public TesselAdsDelegate(long sink) {
        this.sink = sink;
    }

    @Override
    public void onCallback(int id, String content) {
        NativeBridge.callback(sink, id, content);
    }
}
