#include "game/interaction/GyroInput.h"

#include "engine/core/Register.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Quaternion.h"
#include "game/foundation/UtilityFunctions.h"
#include "game/frontend/InputSettingsController.h"

namespace sortie {

using engine::Input;
using engine::Quaternion;
using engine::Vector3;

bool GyroInput::Calibration() {
    if (deviceHasGyroscope) {
        gyroEnabled = InputSettingsController::use_gyro;
        Input::SetGyroEnabled(true);
        gyro = true;
    } else {
        gyroEnabled = false;
    }
    elevatorCenter = gyroEnabled ? GetGyroOutput() : GetTiltOutput();
    return gyroEnabled;
}

Vector3 GyroInput::GetGyroAngles() {
    return Quaternion::Inverse(Input::gyro().attitude).eulerAngles();
}

float GyroInput::GetGyroOutput() {
    const float p = UtilityFunctions::Convert360To180(GetGyroAngles().x);
    // The attitude's pitch angle folds over when the screen faces down; the accelerometer tells the halves apart.
    return Input::acceleration().z > 0.01f ? p + 180.0f : -p;
}

float GyroInput::GetTiltOutput() {
    const Vector3 a = Input::acceleration();
    // Past about 37 degrees nose down z loses resolution; y continues the reading there.
    if (a.z < -0.8f) return -(a.y + 1.4f);
    return a.z;
}

Vector3 GyroInput::GetInput() {
    const float pitch =
        gyroEnabled ? (GetGyroOutput() - elevatorCenter) / -35.0f : (GetTiltOutput() - elevatorCenter) * -2.0f;
    return {Input::acceleration().x, pitch, 0.0f};
}

SORTIE_REGISTER(GyroInput) {}

}  // namespace sortie
