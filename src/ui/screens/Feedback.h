#pragma once

#include <functional>

namespace UI {

// What the settings and pause dialogs ask of the backend: whether their feedback and
// rate buttons show, the feedback page, and the red dot of an answer waiting on it.
class Feedback {
public:
    // "enableFeedBack" of the server configuration; false when absent.
    static bool ButtonShown();
    // "enableReview": the settings dialog's rate button; false when absent.
    static bool RateButtonShown();
    // The backend's feedback page in the native web view (the desktop's browser).
    static void Open();
    // shown(true) once the backend says an answer is waiting; shown(false) otherwise, also offline.
    static void CheckRedPoint(std::function<void(bool shown)> shown);
};

}  // namespace UI
