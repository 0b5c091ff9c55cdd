#pragma once
#include <memory>

#include "engine/core/Behaviour.h"

namespace tw {

class AsyncOperation;

// The start-up scene's work until its consent and age-gate screens exist: one frame after start it
// starts the attribution SDK and both ad networks (as the consent answer would), then loads the main
// scene in the background and opens it when it is ready.
class LoadingGameStarter : public Behaviour {
public:
    void Start() override;
    static void Reflect(TypeInfo<LoadingGameStarter>& t);

private:
    Sequence StartServicesThenLoad();
    std::shared_ptr<AsyncOperation> loading_;
};

}  // namespace tw
