package com.tessel;

import java.util.ArrayList;
import java.util.List;

/**
 * What the test plug-ins share: a record of every call in order, methods told to throw, and
 * answers sent from threads of their own, each under one lock so that the order in which the
 * answers reach the game is the order they are recorded in.
 */
final class Recorder {
    private final List<String> calls = new ArrayList<>();
    private final List<String> answers = new ArrayList<>();
    private final List<Thread> threads = new ArrayList<>();
    private final Object answerLock = new Object();
    private String throwing = "";

    synchronized void record(String call) {
        calls.add(call);
        if (call.equals(throwing) || call.startsWith(throwing + " ")) {
            throw new IllegalStateException(throwing + " refused by the test");
        }
    }

    synchronized void throwFrom(String method) {
        throwing = method;
    }

    synchronized String calls() {
        return String.join("\n", calls);
    }

    String answers() {
        synchronized (answerLock) {
            return String.join("\n", answers);
        }
    }

    /**
     * Runs the answer on a new thread after delayMillis; label goes to the answer record. Without a
     * delay the call waits for that thread, so the answer is with the game when the call returns
     * (a scripted run then sees it at the next frame, however fast its frames go).
     */
    void later(long delayMillis, String label, Runnable answer) {
        Thread thread = new Thread(() -> {
            try {
                Thread.sleep(delayMillis);
            } catch (InterruptedException e) {
                return;
            }
            send(label, answer);
        }, "plug-in answer");
        thread.setDaemon(true);
        if (delayMillis <= 0) {
            thread.start();
            try {
                thread.join();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
            return;
        }
        synchronized (this) {
            threads.add(thread);
        }
        thread.start();
    }

    void send(String label, Runnable answer) {
        synchronized (answerLock) {
            answers.add(label);
            answer.run();
        }
    }

    /** Waits for every answer sent so far. */
    void awaitAnswers() throws InterruptedException {
        List<Thread> running;
        synchronized (this) {
            running = new ArrayList<>(threads);
            threads.clear();
        }
        for (Thread thread : running) {
            thread.join();
        }
    }
}
