// Radios and check boxes that sit on the label text their window draws.
#include "DrawnLabel.h"

#include <wx/checkbox.h>
#include <wx/font.h>
#include <wx/radiobut.h>
#include <wx/window.h>

#include <dlfcn.h>

namespace {

// The toolkit's style rules that give a label-less indicator its margins and padding.
const char* const NO_MARGINS =
    "radiobutton, checkbutton, radio, check { margin: 0; padding: 0; }";

// A style provider above the theme's, looked up in the toolkit the program runs on (its
// headers are not needed for four calls).
void* MarginlessStyle()
{
    using NewProvider = void* (*)();
    using LoadData = int (*)(void* provider, const char* data, long length, void** error);
    static void* provider = [] () -> void* {
        const auto create = reinterpret_cast<NewProvider>(dlsym(RTLD_DEFAULT, "gtk_css_provider_new"));
        const auto load =
            reinterpret_cast<LoadData>(dlsym(RTLD_DEFAULT, "gtk_css_provider_load_from_data"));
        if (!create || !load)
            return nullptr;
        void* made = create();
        if (made && !load(made, NO_MARGINS, -1, nullptr))
            return nullptr;
        return made;
    }();
    return provider;
}

void HideEmptyLabel(void* widget)
{
    using GetChild = void* (*)(void* bin);
    using Hide = void (*)(void* widget);
    static const auto child = reinterpret_cast<GetChild>(dlsym(RTLD_DEFAULT, "gtk_bin_get_child"));
    static const auto hide = reinterpret_cast<Hide>(dlsym(RTLD_DEFAULT, "gtk_widget_hide"));
    if (child && hide)
        if (void* label = child(widget))
            hide(label);
}

// Acts on the control as the toolkit does for a click on it: a radio is chosen, a check
// box changes, and the control's own event follows.
void ActAsClicked(wxWindow* control)
{
    if (!control->IsShownOnScreen() || !control->IsEnabled())
        return;
    control->SetFocus();
    if (auto* radio = dynamic_cast<wxRadioButton*>(control)) {
        if (radio->GetValue())
            return;
        radio->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, radio->GetId());
        event.SetEventObject(radio);
        event.SetInt(1);
        radio->HandleWindowEvent(event);
    } else if (auto* box = dynamic_cast<wxCheckBox*>(control)) {
        box->SetValue(!box->GetValue());
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetEventObject(box);
        event.SetInt(box->GetValue() ? 1 : 0);
        box->HandleWindowEvent(event);
    }
}

} // namespace

void FitToIndicator(wxWindow* control)
{
    void* widget = control->GetHandle();
    using StyleContext = void* (*)(void* widget);
    using AddProvider = void (*)(void* context, void* provider, unsigned priority);
    static const auto context =
        reinterpret_cast<StyleContext>(dlsym(RTLD_DEFAULT, "gtk_widget_get_style_context"));
    static const auto add =
        reinterpret_cast<AddProvider>(dlsym(RTLD_DEFAULT, "gtk_style_context_add_provider"));
    void* style = MarginlessStyle();
    if (widget && context && add && style) {
        HideEmptyLabel(widget);
        constexpr unsigned USER_PRIORITY = 800;
        add(context(widget), style, USER_PRIORITY);
    }
    control->InvalidateBestSize();
    control->SetSize(control->GetBestSize());
}

wxRect AttachDrawnLabel(wxWindow* control, const wxString& text, const wxFont& font,
                        const wxPoint& at)
{
    wxWindow* parent = control->GetParent();
    int width = 0, height = 0, descent = 0;
    parent->GetTextExtent(text, &width, &height, &descent, nullptr, &font);
    const wxRect label(at, wxSize(width, height));

    FitToIndicator(control);
    // The line's middle, where the middle of its capitals and small letters lies.
    const int ascent = height - descent;
    const int middle = at.y + ascent - ascent * 35 / 100;
    // The toolkit centres the indicator in the control's height: a taller control takes it
    // down to the line; one that sits too low for that is moved up instead.
    const wxRect box = control->GetRect();
    const int centred = 2 * (middle - box.y);
    if (centred > box.height)
        control->SetSize(box.width, centred);
    else if (box.height - centred > 4)
        control->Move(box.x, middle - box.height / 2);

    parent->Bind(wxEVT_LEFT_DOWN, [control, label](wxMouseEvent& event) {
        if (label.Contains(event.GetPosition()))
            ActAsClicked(control);
        event.Skip();
    });
    return label;
}
