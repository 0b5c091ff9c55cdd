#pragma once
#include <memory>

#include "engine/core/Behaviour.h"

namespace tw {

class AsyncOperation;

// The start-up scene's one job until its consent and age-gate screens exist: load the main scene in
// the background and open it when it is ready.
class LoadingGameStarter : public Behaviour {
public:
    void Start() override;
    static void Reflect(TypeInfo<LoadingGameStarter>& t) { (void)t; }

private:
    std::shared_ptr<AsyncOperation> loading_;
};

}  // namespace tw
