#pragma once

#include <memory>

struct DispatchClass;

/// Serves a class of objects on the session bus, and holds them for their callers until those release them or leave.
///
/// For the class "Product.Class", `/Product/Factory` has `Product.Class.CreateInstance`, and each object has the
/// interfaces `Product.Class` and `Product.Reference`. Of several programs, the one that started first has the name.
class CAutomationServer {
public:
    /// Null when there is no session bus.
    static std::unique_ptr<CAutomationServer> Start(DispatchClass served);

    virtual ~CAutomationServer() = default;

    /// For idle time, which each call that arrives brings about. Members pump messages, so it does nothing while an
    /// earlier call is still running.
    virtual void RunNextCall() = 0;
};
