#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/templates/TemplateRef.h"

namespace Engine {

class Button;
class Image;
class RecycleGridView;
class Text;

// The behaviour of the toolkit sample ("Samples/Sample"): fills the recycled list,
// and makes the button press in and move the radial fill on.
class SampleScreen : public Component {
public:
    Ref<RecycleGridView> list;
    TemplateRef itemTemplate;
    int itemCount = 50;
    Ref<Button> button;
    Ref<Text> buttonLabel;
    Ref<Image> fill;

    int Presses() const { return _presses; }

    void Bind(Fields& f) override;

protected:
    void Start() override;

private:
    void OnPress();

    int _presses = 0;
};

}  // namespace Engine
