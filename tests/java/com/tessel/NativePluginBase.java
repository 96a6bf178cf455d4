package com.tessel;

/**
 * A device side for the native plug-in, for tests and for desktop runs with --java-bridge: it
 * records each call and answers from threads of its own. Statics let a test steer it.
 */
public class NativePluginBase {
    public interface PluginDelegate {
        void onCallback(int id, String content);

        void onEvent(String evt, String content);
    }

    private static NativePluginBase instance = new NativePluginBase();
    private static boolean nullSingleton;

    private final Recorder recorder = new Recorder();
    private PluginDelegate callback;
    private String deviceUDID = "java-device-0001";
    private String deviceInfo = "{\"system\": \"Android 14\", \"model\": \"Test Phone\", \"memory\": 4096}";
    private String initAnswer = "{\"Config\": {\"CanAutoLogin\": true, \"Channel\": \"java\"}}";
    private long answerDelayMillis;

    public static NativePluginBase ins() {
        return nullSingleton ? null : instance;
    }

    // Steering, for tests.

    public static void reset() {
        instance = new NativePluginBase();
        nullSingleton = false;
    }

    public static void setNullSingleton(boolean none) {
        nullSingleton = none;
    }

    public static void throwFrom(String method) {
        instance.recorder.throwFrom(method);
    }

    public static void setDeviceUDID(String udid) {
        instance.deviceUDID = udid;
    }

    public static void setDeviceInfo(String info) {
        instance.deviceInfo = info;
    }

    /** Answers to init and login come this much later; 0 is at once, from another thread. */
    public static void setAnswerDelay(long millis) {
        instance.answerDelayMillis = millis;
    }

    public static void setInitAnswer(String answer) {
        instance.initAnswer = answer;
    }

    public static String calls() {
        return instance.recorder.calls();
    }

    /** The ids and events answered, in the order they were sent to the game. */
    public static String answers() {
        return instance.recorder.answers();
    }

    public static void awaitAnswers() throws InterruptedException {
        instance.recorder.awaitAnswers();
    }

    /** Pushes an event from a thread of the plug-in's own. */
    public static void pushEvent(String evt, String content) {
        NativePluginBase self = instance;
        self.recorder.later(1, evt + " " + content, () -> self.callback.onEvent(evt, content));
    }

    /** Answers a callback id from a thread of the plug-in's own. */
    public static void answer(int id, String content) {
        NativePluginBase self = instance;
        self.recorder.later(1, Integer.toString(id), () -> self.callback.onCallback(id, content));
    }

    // What the game calls.

    public void setCallback(PluginDelegate delegate) {
        recorder.record("setCallback " + delegate.getClass().getName());
        callback = delegate;
    }

    public void init(int id) {
        recorder.record("init " + id);
        recorder.later(answerDelayMillis, Integer.toString(id), () -> callback.onCallback(id, initAnswer));
    }

    public String getTdAppID() {
        recorder.record("getTdAppID");
        return "td-app-java";
    }

    public String getTdChannel() {
        recorder.record("getTdChannel");
        return "java-channel";
    }

    public String getPkgType() {
        recorder.record("getPkgType");
        return "java";
    }

    public String getDeviceUDID() {
        recorder.record("getDeviceUDID");
        return deviceUDID;
    }

    public String getDeviceInfo() {
        recorder.record("getDeviceInfo");
        return deviceInfo;
    }

    public void login(boolean autoVisitor, int id) {
        recorder.record("login " + autoVisitor + " " + id);
        String answer = "{\"Status\": true, \"Visitor\": " + autoVisitor + ", \"UID\": \"" + deviceUDID + "\"}";
        recorder.later(answerDelayMillis, Integer.toString(id), () -> callback.onCallback(id, answer));
    }

    public void logout() {
        recorder.record("logout");
        recorder.later(answerDelayMillis, "User.Logout", () -> callback.onEvent("User.Logout", "{}"));
    }

    public void openUserCenter() {
        recorder.record("openUserCenter");
    }

    public void openWebView(String url) {
        recorder.record("openWebView " + url);
    }

    public void openReview() {
        recorder.record("openReview");
    }
}
