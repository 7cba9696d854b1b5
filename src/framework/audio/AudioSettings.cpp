#include "framework/audio/AudioSettings.h"

#include "engine/assets/AssetFields.h"

namespace framework {

TL_SETTINGS(AudioSettings);

void AudioSettings::describe(engine::Fields& fields) {
    fields.add("AudioMixer", AudioMixer);
    fields.add("Master", Master);
    fields.add("MusicChannel", MusicChannel);
    fields.add("SoundChannel", SoundChannel);
    fields.add("UIChannel", UIChannel);
    fields.add("BattleChannel", BattleChannel);
}

}  // namespace framework
