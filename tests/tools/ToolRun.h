#pragma once

#include "engine/support/ProgramRun.h"

// Runs the built wordgrove-tool (see TestSupport::ProgramRun).
class ToolRun : public TestSupport::ProgramRun {
public:
    ToolRun() : ProgramRun(WG_TOOL_PATH) {}
};
