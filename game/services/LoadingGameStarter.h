#pragma once
#include <memory>

#include "engine/core/Behaviour.h"

namespace tw {

class AsyncOperation;

// The start-up scene's work until its age-gate screen exists: one frame after start it asks for the
// consent information (and shows the consent form when one is required), then starts the
// attribution SDK and both ad networks, then loads the main scene in the background and opens it
// when it is ready.
class LoadingGameStarter : public Behaviour {
public:
    void Start() override;
    static void Reflect(TypeInfo<LoadingGameStarter>& t);

private:
    Sequence StartServicesThenLoad();
    std::shared_ptr<AsyncOperation> loading_;
};

}  // namespace tw
