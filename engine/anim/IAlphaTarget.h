#pragma once

namespace tw {

// Something an animator can fade: interface groups, images, sprite renderers implement it next to
// their component base, and an "alpha" curve reaches every one on the animated object.
class IAlphaTarget {
public:
    virtual ~IAlphaTarget() = default;
    virtual void SetAnimatedAlpha(float alpha) = 0;  // 0 clear … 1 opaque
};

}  // namespace tw
