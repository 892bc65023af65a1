#pragma once
// A mixer: a tree of groups, each with a volume in decibels, and parameters exposed
// by name that drive a group's volume. A source routed to a group is heard at
//   source volume x linear(group) x linear(parent) x ... x linear(root).
//
// Typical set-up (what CreateDefault builds):
//   Master            exposed as "MasterVol"
//   +- Music          exposed as "MusicVol"
//   +- SFX            exposed as "SfxVol"
//
// Groups are shared objects so that sources can keep theirs after the mixer that
// made them is gone (the chain of parents stays alive through the children).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hw {

class AudioMixerGroup {
 public:
  AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent)
      : name_(std::move(name)), parent_(std::move(parent)) {}

  const std::string& Name() const { return name_; }
  const std::shared_ptr<AudioMixerGroup>& Parent() const { return parent_; }

  // Own level in dB, clamped to -80..+20 (non-finite values read as -80).
  float VolumeDb() const { return volumeDb_; }
  void SetVolumeDb(float db);

  // Product of the linear levels of this group and all its parents.
  float EffectiveLinear() const;

 private:
  std::string name_;
  std::shared_ptr<AudioMixerGroup> parent_;
  float volumeDb_ = 0.0f;
};

using AudioMixerGroupPtr = std::shared_ptr<AudioMixerGroup>;

class AudioMixer {
 public:
  // A mixer holding only its root group, named rootName.
  explicit AudioMixer(std::string rootName = "Master");

  // Master, Music and SFX as described above.
  static std::shared_ptr<AudioMixer> CreateDefault();

  const AudioMixerGroupPtr& Root() const { return groups_.front(); }

  // The asset name the mixer was loaded under ("Main"); empty for one made in code.
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Adds a group under parentName (the root when empty). Returns null, with a
  // warning in the log, when the name is taken or the parent is unknown.
  AudioMixerGroupPtr AddGroup(const std::string& name, std::string_view parentName = {});
  AudioMixerGroupPtr FindGroup(std::string_view name) const;
  const std::vector<AudioMixerGroupPtr>& Groups() const { return groups_; }

  // Exposes groupName's volume as parameter `param`. False when the group is
  // unknown or the parameter name is already used.
  bool ExposeVolume(const std::string& param, std::string_view groupName);

  // Sets/reads an exposed parameter in dB. Both return false (and change nothing)
  // for a name that is not exposed.
  bool SetFloat(std::string_view param, float decibels);
  bool GetFloat(std::string_view param, float& decibels) const;

 private:
  struct Exposed {
    std::string param;
    AudioMixerGroupPtr group;
  };
  const Exposed* FindExposed(std::string_view param) const;

  std::string name_;
  std::vector<AudioMixerGroupPtr> groups_;
  std::vector<Exposed> exposed_;
};

using AudioMixerPtr = std::shared_ptr<AudioMixer>;

}  // namespace hw
