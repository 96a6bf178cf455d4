package com.tessel;

/**
 * An advertising side for tests and for desktop runs with --java-bridge: it records each call,
 * and every show starts and finishes from threads of its own (at once unless given a length), a
 * rewarded video paying ("Status": true) unless told otherwise.
 */
public class TesselAds {
    public interface PluginDelegate {
        void onCallback(int id, String content);
    }

    private static TesselAds instance = new TesselAds();
    private static boolean nullSingleton;

    private final Recorder recorder = new Recorder();
    private PluginDelegate callback;
    private boolean videoReady = true;
    private boolean videoPays = true;
    private long showMillis;
    private boolean holdAnswers;

    public static TesselAds ins() {
        return nullSingleton ? null : instance;
    }

    // Steering, for tests.

    public static void reset() {
        instance = new TesselAds();
        nullSingleton = false;
    }

    public static void setNullSingleton(boolean none) {
        nullSingleton = none;
    }

    public static void throwFrom(String method) {
        instance.recorder.throwFrom(method);
    }

    public static void setVideoReady(boolean ready) {
        instance.videoReady = ready;
    }

    public static void setVideoPays(boolean pays) {
        instance.videoPays = pays;
    }

    /** How long a show lasts from its start answer to its finish answer. */
    public static void setShowMillis(long millis) {
        instance.showMillis = millis;
    }

    public static String calls() {
        return instance.recorder.calls();
    }

    /** The ids answered, in the order they were sent to the game. */
    public static String answers() {
        return instance.recorder.answers();
    }

    public static void awaitAnswers() throws InterruptedException {
        instance.recorder.awaitAnswers();
    }

    /** Shows are answered only by answerFromTwoThreads. */
    public static void setHoldAnswers(boolean hold) {
        instance.holdAnswers = hold;
    }

    /** Answers the start and finish ids of many shows ("1,3,5" and "2,4,6") from two threads at once. */
    public static void answerFromTwoThreads(String startIds, String finishIds) throws InterruptedException {
        TesselAds self = instance;
        int[] starts = ids(startIds);
        int[] finishes = ids(finishIds);
        Thread[] threads = {
            new Thread(() -> self.answerAll(starts, "{}")), new Thread(() -> self.answerAll(finishes, "{\"Status\": true}"))
        };
        for (Thread thread : threads) {
            thread.start();
        }
        for (Thread thread : threads) {
            thread.join();
        }
    }

    private static int[] ids(String list) {
        return java.util.Arrays.stream(list.split(",")).mapToInt(Integer::parseInt).toArray();
    }

    private void answerAll(int[] ids, String content) {
        for (int id : ids) {
            recorder.send(Integer.toString(id), () -> callback.onCallback(id, content));
            Thread.yield();
        }
    }

    // What the game calls.

    public void setCallback(PluginDelegate delegate) {
        recorder.record("setCallback " + delegate.getClass().getName());
        callback = delegate;
    }

    public void initAd() {
        recorder.record("initAd");
    }

    public void showBanner() {
        recorder.record("showBanner");
    }

    public void hideBanner() {
        recorder.record("hideBanner");
    }

    public boolean isVideoReady() {
        recorder.record("isVideoReady");
        return videoReady;
    }

    public void showVideo(String placement, int startId, int finishId) {
        recorder.record("showVideo " + placement + " " + startId + " " + finishId);
        show(startId, finishId, videoPays ? "{\"Status\": true}" : "{\"Status\": false}");
    }

    public void showInter(String placement, int startId, int finishId) {
        recorder.record("showInter " + placement + " " + startId + " " + finishId);
        show(startId, finishId, "{\"Status\": true}");
    }

    private void show(int startId, int finishId, String finish) {
        if (holdAnswers) {
            return;
        }
        recorder.later(0, Integer.toString(startId), () -> callback.onCallback(startId, "{}"));
        recorder.later(showMillis, Integer.toString(finishId), () -> callback.onCallback(finishId, finish));
    }
}
