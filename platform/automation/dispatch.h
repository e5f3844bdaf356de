#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

/// The base of what other programs can call. Shared by the callers that were given it.
class CDispatchObject {
public:
    CDispatchObject();
    virtual ~CDispatchObject();
    CDispatchObject(const CDispatchObject&) = delete;
    CDispatchObject& operator=(const CDispatchObject&) = delete;

    /// No other object of this run has it.
    uint64_t GetSerialNumber() const { return m_serialNumber; }

private:
    uint64_t m_serialNumber;
};

/// False while any such object lives.
bool AfxOleCanExitApp();

/// An argument that names local files, and so is not converted to the program's code page.
struct PathArgument {
    std::string bytes;
};

struct ObjectArgument {
    /// Whether the caller named an object at all. One that it does not hold leaves `object` null.
    bool isGiven = false;
    std::shared_ptr<CDispatchObject> object;
};

using DispatchArgument = std::variant<std::string, PathArgument, int16_t, ObjectArgument>;
using DispatchResult = std::variant<std::monostate, std::string, int16_t, bool, std::shared_ptr<CDispatchObject>>;

/// One method of a dispatch map.
struct DispatchMember {
    struct Parameter {
        const char* name;
        DispatchArgument type; ///< Only its alternative counts.
    };

    /// Takes the types from `method`, which needs one name for each parameter.
    template <class Object, class Result, class... Parameters, class... Names>
    DispatchMember(const char* memberName, Result (Object::*method)(Parameters...), Names... names)
        : name(memberName), parameters{Parameter{names, std::decay_t<Parameters>()}...}
    {
        if constexpr (!std::is_void_v<Result>)
            resultType = Result();
        invoke = [method](CDispatchObject& object, std::span<const DispatchArgument> arguments) {
            return Call(static_cast<Object&>(object), method, arguments, std::index_sequence_for<Parameters...>());
        };
    }

    const char* name;
    std::vector<Parameter> parameters;
    DispatchResult resultType;
    std::function<DispatchResult(CDispatchObject&, std::span<const DispatchArgument>)> invoke;

private:
    template <class Object, class Result, class... Parameters, size_t... Index>
    static DispatchResult Call(Object& object, Result (Object::*method)(Parameters...),
                               [[maybe_unused]] std::span<const DispatchArgument> arguments,
                               std::index_sequence<Index...>)
    {
        const auto call = [&] { return (object.*method)(std::get<std::decay_t<Parameters>>(arguments[Index])...); };
        if constexpr (std::is_void_v<Result>) {
            call();
            return {};
        } else {
            return call();
        }
    }
};

/// The one class of objects that a program serves.
struct DispatchClass {
    /// "Product.Class": the name on the bus, and that of the members' interface.
    std::string name;
    std::vector<DispatchMember> members;
    std::function<std::shared_ptr<CDispatchObject>()> create;
};
