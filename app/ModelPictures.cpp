// The pictures of the device models, as the network picture's slots and the device page show them.
#include "ModelPictures.h"

#include "Pictures.h"
#include "NAS.h"

namespace {

struct ModelPicture
{
    const char* modelID;
    const char* picture;
};

// First match from the top; the last row (no id) serves every other model.
const ModelPicture MODEL_PICTURES[] = {
    {"HDX-330", "resource/hdx330"},   {"HDX-330 MAX", "resource/hdx330max"},
    {"HDX310", "resource/hdx310"},    {"StoreCube", "resource/vlt330"},
    {"HDX430", "resource/hdx430"},    {"HDX-4400", "resource/hdx4400"},
    {"HDX-4401", "resource/hdx4401"}, {nullptr, "resource/hdx331"},
};

} // namespace

ModelPictures::ModelPictures(const char* suffix)
{
    static_assert(sizeof MODEL_PICTURES / sizeof MODEL_PICTURES[0] == MODEL_COUNT,
                  "one picture a row");
    for (int m = 0; m < MODEL_COUNT; ++m)
        m_pictures[m] = LoadPicture(wxString(MODEL_PICTURES[m].picture) + suffix + ".png");
}

const wxBitmap& ModelPictures::For(const NAS* device) const
{
    const wxString model = device ? device->GetModelID() : wxString();
    for (int m = 0; m < MODEL_COUNT - 1; ++m) {
        if (model == MODEL_PICTURES[m].modelID)
            return m_pictures[m];
    }
    return m_pictures[MODEL_COUNT - 1];
}
