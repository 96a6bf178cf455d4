#include "play/FontScale.h"

namespace Game {

float FontScale::GetScale(FontSize size) {
    switch (size) {
        case FontSize::Default: return 0.6f;
        case FontSize::Second: return 0.7f;
        case FontSize::Third: return 0.8f;
    }
    return 0;
}

}  // namespace Game
