/*
 * Turns a JSON mixer description into named dB parameters and a tree of groups, and computes
 * linear gain from them. The mixer owns its groups, which point back to it and to their parents
 * with raw pointers. A group stores only the name of its volume parameter, so a value written by
 * SetFloat counts the next time linearVolume walks up the tree.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace sortie::engine {

// Every 20 dB is a factor of ten: -20 gives 0.1, 0 gives 1 and 20 gives 10. At -80 the formula
// would still leave 0.0001, hence the cut to exact 0.
float AudioMixer::DecibelsToLinear(float dB) {
    return dB <= -80.0f ? 0.0f : std::pow(10.0f, dB / 20.0f);
}

// The threshold 0.0001 is -80 dB, matching the cut in DecibelsToLinear, and it keeps zero and
// negative input away from log10.
float AudioMixer::LinearToDecibels(float linear) {
    return linear <= 0.0001f ? -80.0f : 20.0f * std::log10(linear);
}

float AudioMixerGroup::linearVolume() const {
    float v = 1.0f;
    // Multiplying gains up to the root equals adding their dB: -6 here under a parent at -6 gives
    // about 0.25. A group without a parameter counts as 1.
    for (const AudioMixerGroup* g = this; g != nullptr; g = g->parent_) {
        float dB = 0.0f;
        if (!g->volumeParameter_.empty() && g->mixer_->GetFloat(g->volumeParameter_, dB))
            v *= AudioMixer::DecibelsToLinear(dB);
    }
    return v;
}

std::string AudioMixerGroup::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

std::unique_ptr<AudioMixer> AudioMixer::Parse(const nlohmann::json& doc, std::string name, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<AudioMixer> {
        if (error) *error = "mixer '" + name + "': " + why;
        return nullptr;
    };
    if (!doc.is_object()) return fail("expected {\"groups\": [...], \"parameters\": {...}}");
    auto m = std::make_unique<AudioMixer>();
    // Copied rather than moved, because fail reads name by reference for any later error message.
    m->name = name;
    if (doc.contains("parameters")) {
        const auto& p = doc["parameters"];
        if (!p.is_object()) return fail("/parameters: expected {\"name\": dB}");
        for (auto it = p.begin(); it != p.end(); ++it) {
            if (!it.value().is_number()) return fail("/parameters/" + it.key() + ": expected a number of dB");
            const float v = it.value().get<float>();
            // The same number becomes the current and the initial value; ClearFloat restores the
            // second.
            m->params_[it.key()] = {v, v};
        }
    }
    if (doc.contains("groups")) {
        const auto& groups = doc["groups"];
        if (!groups.is_array()) return fail("/groups: expected a list");
        for (std::size_t i = 0; i < groups.size(); ++i) {
            const auto& g = groups[i];
            const std::string at = "/groups/" + std::to_string(i);
            if (!g.is_object() || !g.contains("name") || !g["name"].is_string())
                return fail(at + ": expected {\"name\": ...}");
            auto group = std::make_unique<AudioMixerGroup>();
            group->name_ = g["name"].get<std::string>();
            group->mixer_ = m.get();
            if (g.contains("parent")) {
                if (!g["parent"].is_string()) return fail(at + "/parent: expected a group name");
                // Finds only groups already added, so content must list a parent before its
                // children. This also rules out cycles, which would keep path and linearVolume
                // from ending.
                group->parent_ = m->FindGroup(g["parent"].get<std::string>());
                if (group->parent_ == nullptr)
                    return fail(at + "/parent: no earlier group '" + g["parent"].get<std::string>() + "'");
            }
            if (g.contains("volume")) {
                if (!g["volume"].is_string()) return fail(at + "/volume: expected a parameter name");
                group->volumeParameter_ = g["volume"].get<std::string>();
                // A volume parameter that "parameters" doesn't list is added at 0 dB, a gain of 1,
                // so that SetFloat can find it.
                if (m->params_.find(group->volumeParameter_) == m->params_.end())
                    m->params_[group->volumeParameter_] = {0.0f, 0.0f};
            }
            m->groups_.push_back(std::move(group));
        }
    }
    return m;
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    auto it = params_.find(parameter);
    if (it == params_.end()) return false;
    it->second.value = value;
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    auto it = params_.find(parameter);
    if (it == params_.end()) return false;
    value = it->second.value;
    return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
    auto it = params_.find(parameter);
    if (it == params_.end()) return false;
    it->second.value = it->second.initial;
    return true;
}

std::vector<std::string> AudioMixer::parameterNames() const {
    std::vector<std::string> out;
    for (const auto& [n, p] : params_)
        out.push_back(n);
    return out;
}

// The first match in content order wins, so when two groups share a name, the full path is the way
// to reach the later one.
AudioMixerGroup* AudioMixer::FindGroup(std::string_view nameOrPath) const {
    for (const auto& g : groups_)
        if (g->name() == nameOrPath || g->path() == nameOrPath) return g.get();
    return nullptr;
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    std::vector<AudioMixerGroup*> out;
    for (const auto& g : groups_)
        if (g->path().find(subPath) != std::string::npos) out.push_back(g.get());
    return out;
}

}  // namespace sortie::engine
