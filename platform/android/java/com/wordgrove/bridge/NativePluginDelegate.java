package com.wordgrove.bridge;

import com.tessel.NativePluginBase;

/** The native plug-in's callback proxy: answers to calls that carried an id, and pushed events. */
public final class NativePluginDelegate implements NativePluginBase.PluginDelegate {
    private final long sink;

    public NativePluginDelegate(long sink) {
        this.sink = sink;
    }

    @Override
    public void onCallback(int id, String content) {
        NativeBridge.callback(sink, id, content);
    }

    @Override
    public void onEvent(String evt, String content) {
        NativeBridge.event(sink, evt, content);
    }
}
