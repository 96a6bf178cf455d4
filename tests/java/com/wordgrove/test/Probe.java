package com.wordgrove.test;

import com.wordgrove.bridge.NativeBridge;
import java.util.ArrayList;
import java.util.List;

/** What the Java bridge's own tests call: values both ways, null, throwing, threads. */
public final class Probe {
    private final String name;

    public Probe(String name) {
        this.name = name;
    }

    public String name() {
        return name;
    }

    public static String echo(String text) {
        return text;
    }

    /** The text's code points, "U+1F600 U+4E2D", as Java sees them. */
    public static String codePoints(String text) {
        List<String> points = new ArrayList<>();
        text.codePoints().forEach(cp -> points.add(String.format("U+%04X", cp)));
        return String.join(" ", points);
    }

    /** A grinning face, a leaf, Chinese, Korean and a Japanese kana, written in Java. */
    public static String greeting() {
        return "Hi \uD83D\uDE00\uD83C\uDF43 \u4E2D\u6587 \uD55C\uAD6D\uC5B4 \u3042";
    }

    /** A lone high surrogate, which no UTF-8 can hold. */
    public static String halfPair() {
        return "a\uD83Db";
    }

    public static String nothing() {
        return null;
    }

    public static int add(int a, int b) {
        return a + b;
    }

    public static long twice(long value) {
        return value * 2;
    }

    public static boolean not(boolean value) {
        return !value;
    }

    public static double half(double value) {
        return value / 2;
    }

    public static void fail(String message) {
        throw new IllegalArgumentException(message);
    }

    private static java.lang.ref.WeakReference<Object> watched = new java.lang.ref.WeakReference<>(null);

    /** A new probe the caller holds, watched so a test can tell when nothing holds it any more. */
    public static Probe watchedProbe(String name) {
        Probe probe = new Probe(name);
        watched = new java.lang.ref.WeakReference<>(probe);
        return probe;
    }

    public static boolean watchedCollected() {
        for (int i = 0; i < 20 && watched.get() != null; ++i) {
            System.gc();
        }
        return watched.get() == null;
    }

    public static String threadName() {
        return Thread.currentThread().getName();
    }

    /** A proxy whose calls reach the game's handlers for its sink. */
    public static final class Sink {
        private final long sink;

        public Sink(long sink) {
            this.sink = sink;
        }

        public void callback(int id, String content) {
            NativeBridge.callback(sink, id, content);
        }

        public void event(String name, String content) {
            NativeBridge.event(sink, name, content);
        }
    }

    /** From threads threads, calls the sink each times; the ids, in the order sent, are returned. */
    public static String callFromThreads(Sink sink, int threads, int each) throws InterruptedException {
        List<String> order = new ArrayList<>();
        Thread[] running = new Thread[threads];
        for (int t = 0; t < threads; ++t) {
            final int thread = t;
            running[t] = new Thread(() -> {
                for (int i = 0; i < each; ++i) {
                    int id = thread * 1000 + i;
                    synchronized (order) {
                        order.add(Integer.toString(id));
                        sink.callback(id, "from thread " + thread + " \u2603");
                    }
                }
            });
        }
        for (Thread thread : running) {
            thread.start();
        }
        for (Thread thread : running) {
            thread.join();
        }
        return String.join(" ", order);
    }
}
