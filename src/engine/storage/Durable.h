#pragma once

namespace Engine {

// Told after every write that must outlive the run: a committed preference, a file put in
// place, a finished download. On the desktop the file system keeps them as they are; in the
// browser the data folder lives in memory and is copied to the page's lasting storage soon
// after (once the running frame gives the page its turn).
class Durable {
public:
    static void Written();
};

}  // namespace Engine
