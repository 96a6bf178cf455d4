#include "ui/widgets/Diamond.h"

#include "infra/security/PrefsAES.h"
#include "ui/widgets/TimeUtil.h"

namespace UI {

void Diamond::OnDisable() {
    if (GetObject()->ActiveSelf() || GetObject()->IsDestroying()) return;
    LumoPlugin::Security::PrefsAES::SetString(SHARE_DATE_KEY, TimeUtil::Today());
}

}  // namespace UI
