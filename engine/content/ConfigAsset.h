#pragma once

#include "engine/content/Asset.h"

namespace engine {

// A plain data record loaded by path ("Config/GameConfig"), like a component without an
// object. Derive, register the fields as for components and load with Resources::Load<T>:
//
//   class GameConfig final : public ConfigAsset { public: int startLives = 3; };
//   TypeRegistry::Register<GameConfig>("GameConfig").Field("startLives", &GameConfig::startLives);
//   std::shared_ptr<const GameConfig> config = Resources::Load<GameConfig>("Config/GameConfig");
//
// The file names its class and gives the fields that differ from the defaults:
//   {"type": "GameConfig", "fields": {"startLives": 5}}
class ConfigAsset : public Asset
{
public:
    using ReflectRoot = ConfigAsset;
};

} // namespace engine
