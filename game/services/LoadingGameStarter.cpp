#include "game/services/LoadingGameStarter.h"

#include "engine/core/SceneManager.h"
#include "engine/reflect/TypeInfo.h"

namespace tw {

void LoadingGameStarter::Start() { loading_ = SceneManager::LoadSceneAsync(1); }

REGISTER_COMPONENT(LoadingGameStarter);

}  // namespace tw
