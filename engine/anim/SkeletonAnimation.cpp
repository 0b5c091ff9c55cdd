#include "engine/anim/SkeletonAnimation.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeInfo.h"

namespace tw {

void SkeletonAnimation::Reflect(TypeInfo<SkeletonAnimation>& t) {
    t.Field("skeletonDataAsset", &SkeletonAnimation::skeletonDataAsset)
        .Field("initialSkinName", &SkeletonAnimation::initialSkinName)
        .Field("AnimationName", &SkeletonAnimation::AnimationName)
        .Field("loop", &SkeletonAnimation::loop)
        .Field("timeScale", &SkeletonAnimation::timeScale)
        .Field("initialFlipX", &SkeletonAnimation::initialFlipX)
        .Field("unscaledTime", &SkeletonAnimation::unscaledTime)
        .Field("isGraphic", &SkeletonAnimation::isGraphic)
        .Field("sortingOrder", &SkeletonAnimation::sortingOrder)
        .Field("color", &SkeletonAnimation::color)
        .Field("darkColor", &SkeletonAnimation::darkColor)
        .Field("rendererEnabled", &SkeletonAnimation::rendererEnabled)
        .Op("SetSkin", &SkeletonAnimation::SetSkin)
        .Op("SetFlipX", &SkeletonAnimation::SetFlipX)
        .Op("SetRendererEnabled", &SkeletonAnimation::SetRendererEnabled);
}
REGISTER_COMPONENT(SkeletonAnimation);

void SkeletonAnimation::Awake() {
    if (skeleton_ || skeletonDataAsset.empty()) return;
    if (auto data = SkeletonData::Load(skeletonDataAsset)) SetSkeletonData(std::move(data));
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    if (!data) return;
    skeleton_ = std::make_unique<Skeleton>(data);
    state_.SetData(data);
    skeleton_->flipX = initialFlipX;
    if (!initialSkinName.empty() && (initialSkinName != "default" || data->FindSkin("default")))
        skeleton_->SetSkin(initialSkinName);
    if (!AnimationName.empty()) state_.SetAnimation(0, AnimationName, loop);
    ApplyState();
}

void SkeletonAnimation::OnEnable() {
    Engine::Get().System<SkeletonSystem>().Add(this);
}

void SkeletonAnimation::OnDisable() {
    if (auto* s = Engine::Get().FindSystem<SkeletonSystem>()) s->Remove(this);
}

bool SkeletonAnimation::SetSkin(const std::string& name) {
    if (!skeleton_) {
        Log::Error("SkeletonAnimation on \"" + gameObject()->name() + "\": no skeleton to dress in \"" +
                   name + "\"");
        return false;
    }
    if (!skeleton_->SetSkin(name)) return false;
    skeleton_->SetSlotsToSetupPose();
    ApplyState();
    return true;
}

void SkeletonAnimation::SetSlotsToSetupPose() {
    if (skeleton_) skeleton_->SetSlotsToSetupPose();
}

void SkeletonAnimation::ApplyState() {
    if (!skeleton_) return;
    state_.Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
}

void SkeletonAnimation::SetFlipX(bool flip) {
    if (!skeleton_) return;
    skeleton_->flipX = flip;
    skeleton_->UpdateWorldTransform();
}

void SkeletonAnimation::SetColorProperty(const std::string& name, Color c) {
    if (name == "_Black") {
        darkColor = c;
    } else if (name == "_Color") {
        color = c;
    } else {
        Log::Warning("SkeletonAnimation on \"" + gameObject()->name() + "\": no colour property \"" + name +
                     "\"");
    }
}

void SkeletonAnimation::Advance(float dt) {
    if (!skeleton_) return;
    state_.timeScale = timeScale;
    state_.Update(dt);
    if (skeleton_) ApplyState();
}

Matrix2D SkeletonAnimation::ToWorld() const {
    // The transform's axes as they land in the plane, so parents' turns, scales and door-like y
    // turns all carry over.
    const Transform* t = transform();
    const Vector3 o = t->TransformPoint({0, 0, 0});
    const Vector3 x = t->TransformPoint({1, 0, 0}) - o;
    const Vector3 y = t->TransformPoint({0, 1, 0}) - o;
    return {x.x, x.y, y.x, y.y, o.x, o.y};
}

void SkeletonAnimation::CollectParts(std::vector<SkeletonPart>& out) const {
    if (!skeleton_ || !rendererEnabled || !gameObject()->activeInHierarchy()) return;
    skeleton_->CollectParts(ToWorld(), color, darkColor, sortingOrder, out);
}

SkeletonSystem::SkeletonSystem() {
    hook_ = Engine::Get().AddHook(Phase::Update, kHookOrder, [this] { Update(); });
}

SkeletonSystem::~SkeletonSystem() {
    for (SkeletonAnimation* s : live_)
        if (s) s->systemIndex_ = -1;
    if (Engine::HasInstance()) Engine::Get().RemoveHook(hook_);
}

void SkeletonSystem::Add(SkeletonAnimation* s) {
    if (s->systemIndex_ >= 0) return;
    s->systemIndex_ = static_cast<int>(live_.size());
    live_.push_back(s);
}

void SkeletonSystem::Remove(SkeletonAnimation* s) {
    const int i = s->systemIndex_;
    if (i < 0 || i >= static_cast<int>(live_.size()) || live_[i] != s) return;
    live_[i] = nullptr;
    s->systemIndex_ = -1;
    dirty_ = true;
}

int SkeletonSystem::Count() const {
    return static_cast<int>(std::count_if(live_.begin(), live_.end(), [](auto* s) { return s != nullptr; }));
}

void SkeletonSystem::Update() {
    // Callbacks may enable or disable skeletons: new ones wait for the next frame.
    const size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        SkeletonAnimation* s = live_[i];
        if (!s || s->IsDestroying()) continue;
        s->Advance(s->unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
    }
    if (!dirty_) return;
    std::erase(live_, nullptr);
    for (size_t i = 0; i < live_.size(); ++i) live_[i]->systemIndex_ = static_cast<int>(i);
    dirty_ = false;
}

void SkeletonSystem::CollectWorldParts(std::vector<SkeletonPart>& out, bool graphics) const {
    const size_t first = out.size();
    for (SkeletonAnimation* s : live_)
        if (s && !s->IsDestroying() && s->isGraphic == graphics) s->CollectParts(out);
    std::stable_sort(
        out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
        [](const SkeletonPart& a, const SkeletonPart& b) { return a.sortingOrder < b.sortingOrder; });
}

}  // namespace tw
