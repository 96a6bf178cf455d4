#include "engine/jni/JavaObject.h"

#include "engine/core/Log.h"
#include "engine/jni/JniEnv.h"

namespace Engine {

namespace {

// One parameter or the return type of a JNI signature: its first character says the kind
// ('L' and '[' are references), name holds the whole descriptor.
struct TypeDescriptor {
    char kind;
    std::string_view name;
};

struct Signature {
    std::vector<TypeDescriptor> params;
    TypeDescriptor result{'V', "V"};
};

std::optional<TypeDescriptor> ReadType(std::string_view text, std::size_t& pos, bool allowVoid) {
    std::size_t start = pos;
    while (pos < text.size() && text[pos] == '[') ++pos;
    if (pos >= text.size()) return std::nullopt;
    char c = text[pos];
    if (c == 'L') {
        std::size_t end = text.find(';', pos);
        if (end == std::string_view::npos) return std::nullopt;
        pos = end + 1;
    } else if (std::string_view("ZBCSIJFD").find(c) != std::string_view::npos || (c == 'V' && allowVoid && pos == start)) {
        ++pos;
    } else {
        return std::nullopt;
    }
    std::string_view name = text.substr(start, pos - start);
    return TypeDescriptor{name[0] == '[' ? '[' : c, name};
}

std::optional<Signature> Parse(std::string_view text) {
    if (text.empty() || text[0] != '(') return std::nullopt;
    Signature signature;
    std::size_t pos = 1;
    while (pos < text.size() && text[pos] != ')') {
        auto type = ReadType(text, pos, false);
        if (!type) return std::nullopt;
        signature.params.push_back(*type);
    }
    if (pos >= text.size()) return std::nullopt;
    ++pos;
    auto result = ReadType(text, pos, true);
    if (!result || pos != text.size()) return std::nullopt;
    signature.result = *result;
    return signature;
}

bool IsReference(char kind) { return kind == 'L' || kind == '['; }

bool TakesText(std::string_view name) {
    return name == "Ljava/lang/String;" || name == "Ljava/lang/Object;" || name == "Ljava/lang/CharSequence;";
}

// Fills value from arg for a parameter of the type; false when the two do not fit.
bool ToJava(JNIEnv* env, const TypeDescriptor& type, const JavaValue& arg, jvalue& value) {
    switch (type.kind) {
        case 'Z':
            if (auto* b = std::get_if<bool>(&arg)) return value.z = *b ? JNI_TRUE : JNI_FALSE, true;
            return false;
        case 'B':
        case 'C':
        case 'S':
        case 'I':
            if (auto* i = std::get_if<std::int32_t>(&arg)) {
                if (type.kind == 'B') value.b = static_cast<jbyte>(*i);
                if (type.kind == 'C') value.c = static_cast<jchar>(*i);
                if (type.kind == 'S') value.s = static_cast<jshort>(*i);
                if (type.kind == 'I') value.i = *i;
                return true;
            }
            return false;
        case 'J':
            if (auto* l = std::get_if<std::int64_t>(&arg)) return value.j = *l, true;
            if (auto* i = std::get_if<std::int32_t>(&arg)) return value.j = *i, true;
            return false;
        case 'F':
        case 'D':
            if (auto* d = std::get_if<double>(&arg)) {
                if (type.kind == 'F') value.f = static_cast<jfloat>(*d);
                else value.d = *d;
                return true;
            }
            return false;
        default:
            if (std::holds_alternative<std::monostate>(arg)) return value.l = nullptr, true;
            if (auto* o = std::get_if<JavaObject>(&arg)) return value.l = static_cast<jobject>(o->Handle()), true;
            if (auto* s = std::get_if<std::string>(&arg); s && TakesText(type.name)) return value.l = JniEnv::NewString(env, *s), true;
            return false;
    }
}

std::string ClassName(JNIEnv* env, jclass cls) {
    jclass classClass = env->FindClass("java/lang/Class");
    jmethodID getName = classClass ? env->GetMethodID(classClass, "getName", "()Ljava/lang/String;") : nullptr;
    std::string name = "?";
    if (getName) {
        auto text = static_cast<jstring>(env->CallObjectMethod(cls, getName));
        if (!env->ExceptionCheck() && text) name = JniEnv::ToUtf8(env, text);
    }
    env->ExceptionClear();
    return name;
}

// Local references made during one call go when it returns; a native thread that stays
// attached (the game's main thread) would otherwise keep every one of them.
class LocalFrame {
public:
    LocalFrame(JNIEnv* env, std::size_t size) : _env(env) { _pushed = env->PushLocalFrame(static_cast<jint>(size + 8)) == 0; }
    ~LocalFrame() {
        if (_pushed) _env->PopLocalFrame(nullptr);
    }
    bool Pushed() const { return _pushed; }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

private:
    JNIEnv* _env;
    bool _pushed;
};

enum class CallKind { Instance, Static, Constructor };

JavaValue FromJava(char kind, jvalue value) {
    switch (kind) {
        case 'Z': return value.z == JNI_TRUE;
        case 'B': return static_cast<std::int32_t>(value.b);
        case 'C': return static_cast<std::int32_t>(value.c);
        case 'S': return static_cast<std::int32_t>(value.s);
        case 'I': return static_cast<std::int32_t>(value.i);
        case 'J': return static_cast<std::int64_t>(value.j);
        case 'F': return static_cast<double>(value.f);
        case 'D': return value.d;
        default: return JavaValue{};
    }
}

JavaResult Invoke(CallKind kind, jobject target, std::string_view className, std::string_view method,
                  std::string_view signatureText, const std::vector<JavaValue>& args) {
    JavaResult result;
    auto where = [&](JNIEnv* env, jclass cls) {
        std::string owner = !className.empty() ? std::string(className) : cls ? ClassName(env, cls) : "?";
        return owner + "." + std::string(method) + std::string(signatureText);
    };
    JNIEnv* env = JniEnv::Get();
    if (!env) {
        Log::Error("[Java] no virtual machine for " + std::string(className) + "." + std::string(method));
        return result;
    }
    LocalFrame frame(env, args.size());
    if (!frame.Pushed()) {
        Log::Error("[Java] out of local references for " + where(env, nullptr) + ": " + JniEnv::TakeException(env));
        return result;
    }
    auto signature = Parse(signatureText);
    if (!signature) {
        Log::Error("[Java] malformed signature " + where(env, nullptr));
        return result;
    }
    if (kind == CallKind::Constructor && signature->result.kind != 'V') {
        Log::Error("[Java] a constructor returns void: " + where(env, nullptr));
        return result;
    }

    jclass cls = nullptr;
    if (kind == CallKind::Instance) {
        if (!target) {
            Log::Error("[Java] " + std::string(method) + " called on a null object");
            return result;
        }
        cls = env->GetObjectClass(target);
    } else {
        cls = JniEnv::FindClass(env, className);
        if (!cls) return result;
    }

    std::string methodName(method), signatureString(signatureText);
    jmethodID id = kind == CallKind::Static ? env->GetStaticMethodID(cls, methodName.c_str(), signatureString.c_str())
                                            : env->GetMethodID(cls, kind == CallKind::Constructor ? "<init>" : methodName.c_str(),
                                                               signatureString.c_str());
    if (!id) {
        JniEnv::TakeException(env);
        Log::Error("[Java] no method " + where(env, cls));
        return result;
    }
    if (args.size() != signature->params.size()) {
        Log::Error("[Java] " + where(env, cls) + " takes " + std::to_string(signature->params.size()) + " arguments, not " +
                   std::to_string(args.size()));
        return result;
    }
    std::vector<jvalue> values(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!ToJava(env, signature->params[i], args[i], values[i])) {
            Log::Error("[Java] argument " + std::to_string(i + 1) + " of " + where(env, cls) + " is of another type");
            return result;
        }
    }

    const jvalue* a = values.data();
    bool isStatic = kind == CallKind::Static;
    jvalue returned{};
    jobject object = nullptr;
    if (kind == CallKind::Constructor) {
        object = env->NewObjectA(cls, id, a);
    } else {
        switch (signature->result.kind) {
            case 'V': isStatic ? env->CallStaticVoidMethodA(cls, id, a) : env->CallVoidMethodA(target, id, a); break;
            case 'Z': returned.z = isStatic ? env->CallStaticBooleanMethodA(cls, id, a) : env->CallBooleanMethodA(target, id, a); break;
            case 'B': returned.b = isStatic ? env->CallStaticByteMethodA(cls, id, a) : env->CallByteMethodA(target, id, a); break;
            case 'C': returned.c = isStatic ? env->CallStaticCharMethodA(cls, id, a) : env->CallCharMethodA(target, id, a); break;
            case 'S': returned.s = isStatic ? env->CallStaticShortMethodA(cls, id, a) : env->CallShortMethodA(target, id, a); break;
            case 'I': returned.i = isStatic ? env->CallStaticIntMethodA(cls, id, a) : env->CallIntMethodA(target, id, a); break;
            case 'J': returned.j = isStatic ? env->CallStaticLongMethodA(cls, id, a) : env->CallLongMethodA(target, id, a); break;
            case 'F': returned.f = isStatic ? env->CallStaticFloatMethodA(cls, id, a) : env->CallFloatMethodA(target, id, a); break;
            case 'D': returned.d = isStatic ? env->CallStaticDoubleMethodA(cls, id, a) : env->CallDoubleMethodA(target, id, a); break;
            default: object = isStatic ? env->CallStaticObjectMethodA(cls, id, a) : env->CallObjectMethodA(target, id, a); break;
        }
    }
    if (std::string thrown = JniEnv::TakeException(env); !thrown.empty()) {
        Log::Error("[Java] " + where(env, cls) + " threw " + thrown);
        return result;
    }

    result.ok = true;
    if (kind == CallKind::Constructor) {
        result.value = JavaObjectAccess::FromLocal(env, object);
    } else if (signature->result.name == "Ljava/lang/String;") {
        if (object) result.value = JniEnv::ToUtf8(env, static_cast<jstring>(object));
    } else if (IsReference(signature->result.kind)) {
        if (object) result.value = JavaObjectAccess::FromLocal(env, object);
    } else {
        result.value = FromJava(signature->result.kind, returned);
    }
    return result;
}

}  // namespace

JavaObject JavaObjectAccess::FromLocal(JNIEnv* env, jobject local) {
    JavaObject object;
    if (!local) return object;
    jobject global = env->NewGlobalRef(local);
    if (!global) return object;
    object._ref = std::shared_ptr<void>(global, [](void* ref) {
        if (JNIEnv* owner = JniEnv::Usable() ? JniEnv::Get() : nullptr) owner->DeleteGlobalRef(static_cast<jobject>(ref));
    });
    return object;
}

JavaResult JavaObject::Call(std::string_view method, std::string_view signature, const std::vector<JavaValue>& args) const {
    return Invoke(CallKind::Instance, static_cast<jobject>(Handle()), {}, method, signature, args);
}

JavaResult JavaObject::CallStatic(std::string_view className, std::string_view method, std::string_view signature,
                                  const std::vector<JavaValue>& args) {
    return Invoke(CallKind::Static, nullptr, className, method, signature, args);
}

JavaResult JavaObject::New(std::string_view className, std::string_view signature, const std::vector<JavaValue>& args) {
    return Invoke(CallKind::Constructor, nullptr, className, "<init>", signature, args);
}

std::optional<std::string> JavaResult::String() const {
    if (auto* s = std::get_if<std::string>(&value); ok && s) return *s;
    return std::nullopt;
}

bool JavaResult::Bool(bool fallback) const {
    if (auto* b = std::get_if<bool>(&value); ok && b) return *b;
    return fallback;
}

std::int32_t JavaResult::Int(std::int32_t fallback) const {
    if (auto* i = std::get_if<std::int32_t>(&value); ok && i) return *i;
    return fallback;
}

JavaObject JavaResult::Object() const {
    if (auto* o = std::get_if<JavaObject>(&value); ok && o) return *o;
    return {};
}

}  // namespace Engine
