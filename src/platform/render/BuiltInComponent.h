// Marks the platform's own components (renderers, mesh filters, players) so that code looking for
// the system's scripts on an object can pass them by: a pooled object counts as switched off when
// its scripts are, whatever its renderers do. Mixed into a platform component beside its base.
#pragma once

namespace zp {

class BuiltInComponent {
public:
    virtual ~BuiltInComponent() = default;
};

}  // namespace zp
