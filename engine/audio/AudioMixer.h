#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace sortie::engine {

class AudioMixer;

// A bus of a mixer: its volume is its own dB parameter (if exposed) on top of its parents'.
class AudioMixerGroup {
public:
    const std::string& name() const { return name_; }
    AudioMixer* audioMixer() const { return mixer_; }
    AudioMixerGroup* parent() const { return parent_; }
    const std::string& volumeParameter() const { return volumeParameter_; }
    // Product of this group's and its parents' volumes, 0..1 (and above for positive dB).
    float linearVolume() const;
    std::string path() const;  // "Master/SFX"

private:
    friend class AudioMixer;
    std::string name_;
    AudioMixer* mixer_ = nullptr;
    AudioMixerGroup* parent_ = nullptr;
    std::string volumeParameter_;
};

// Named float parameters in dB and a tree of groups, as content describes them:
//   {"groups": [{"name": "Master", "volume": "MasterVolume"}, {"name": "SFX", "parent": "Master",
//     "volume": "SFXVolume"}], "parameters": {"MasterVolume": 0, "SFXVolume": -6}}
class AudioMixer {
public:
    std::string name;

    static float DecibelsToLinear(float dB);  // -80 dB and below is silence
    static float LinearToDecibels(float linear);

    // nullptr with the reason in error when the document is not a mixer.
    static std::unique_ptr<AudioMixer> Parse(const nlohmann::json& doc, std::string name, std::string* error);

    // False for a parameter the mixer does not expose.
    bool SetFloat(std::string_view parameter, float value);
    bool GetFloat(std::string_view parameter, float& value) const;
    bool ClearFloat(std::string_view parameter);  // back to the content's value
    std::vector<std::string> parameterNames() const;

    AudioMixerGroup* FindGroup(std::string_view nameOrPath) const;
    // Groups whose path contains subPath ("" matches every group), in content order.
    std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath) const;
    const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return groups_; }

private:
    struct Param {
        float value;
        float initial;
    };
    std::map<std::string, Param, std::less<>> params_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
};

}  // namespace sortie::engine
