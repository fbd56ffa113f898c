#include "game/interaction/TextStallController.h"

#include "engine/core/Register.h"

namespace sortie {

void TextStallController::OnEnable() {
    InvokeRepeating("SlowUpdate", kCheckSeconds, kCheckSeconds);
}

void TextStallController::OnDisable() {
    CancelInvoke("SlowUpdate");
}

void TextStallController::SlowUpdate() {
    if (GO_textStall) GO_textStall->SetActive(show);
}

void RenderTextureReleaseOnDisable::OnDisable() {
    if (targetRenderTexture) targetRenderTexture->Release();
}

}  // namespace sortie

using sortie::TextStallController;
SORTIE_REGISTER(TextStallController) {
    c.Field("GO_textStall", &TextStallController::GO_textStall);
    c.Method("SlowUpdate", &TextStallController::SlowUpdate);
}

using sortie::RenderTextureReleaseOnDisable;
SORTIE_REGISTER(RenderTextureReleaseOnDisable) {
    c.Field("targetRenderTexture", &RenderTextureReleaseOnDisable::targetRenderTexture);
}

using sortie::ZoomInfo;
SORTIE_REGISTER(ZoomInfo) {
    c.Field("defaultZoom", &ZoomInfo::defaultZoom);
    c.Field("maxZoomIn", &ZoomInfo::maxZoomIn);
    c.Field("maxZoomOut", &ZoomInfo::maxZoomOut);
}

using sortie::DisableStallText;
SORTIE_REGISTER(DisableStallText) {}
