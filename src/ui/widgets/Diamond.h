#pragma once

#include "engine/core/Component.h"

namespace UI {

// The share-reward badge. Hiding it is how the day's share reward is claimed:
// the date is stored when the badge itself is hidden, not when the whole hall
// is covered or torn down around it, so an unclaimed reward is not lost.
class Diamond : public Engine::Component {
public:
    static constexpr const char* SHARE_DATE_KEY = "last_save_date_shareDiamond";

protected:
    void OnDisable() override;
};

}  // namespace UI
