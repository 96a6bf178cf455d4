package com.wordgrove.bridge;

/**
 * Calls from the Java side into the game. The game binds these natives itself when it makes its
 * first proxy, so no exported symbol names are needed; a sink is the game's id for one proxy.
 */
public final class NativeBridge {
    private NativeBridge() {}

    public static native void callback(long sink, int id, String content);

    public static native void event(long sink, String name, String content);
}
