/*
 * Routes typed preference calls to one current PrefsStore, which starts as an in-memory store.
 * Getters go through Read, which turns a missing key or another type into the caller's default;
 * setters go through Write, which stores first and then traces. A Batch brackets writes with Hold
 * and Release on the store.
 */
#include "engine/prefs/PlayerPrefs.h"

#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/services/Trace.h"

#include <cstdlib>

namespace engine {

static_assert(sizeof(int) == sizeof(std::int32_t), "preference ints are 32-bit");

namespace {

struct State
{
    std::shared_ptr<PrefsStore> store = std::make_shared<MemoryPrefsStore>();
    std::uint64_t noticeShown = 0; // the id of the current store's notice last shown
};

State& Prefs()
{
    // Built on first use, so there is a store even before SetStore is called.
    static State state;
    return state;
}

std::shared_ptr<PrefsStore>& Current()
{
    return Prefs().store;
}

template <typename T> std::optional<T> Read(std::string_view key)
{
    // The stored type must match exactly and nothing is converted: GetInt on a stored 1.0f gives
    // the default.
    auto value = Current()->Get(key);
    if (value && std::holds_alternative<T>(*value))
        return std::get<T>(std::move(*value));
    return std::nullopt;
}

nlohmann::json TraceValue(const PrefValue& value)
{
    if (const auto* i = std::get_if<std::int32_t>(&value))
        return *i;
    // Through the shortest text, so 0.1f traces as 0.1 rather than 0.10000000149011612.
    if (std::holds_alternative<float>(value))
        return std::strtod(FormatPrefValue(value).c_str(), nullptr);
    return std::get<std::string>(value);
}

void Write(std::string_view key, PrefValue value)
{
    // Set's result is dropped, so a caller learns from IsDurable or Save whether the write lasts.
    Current()->Set(key, value);
    // "valueType", not "type": an event's "type" field is its event type.
    if (Trace::Enabled())
        Trace::Emit("pref_set",
                    {{"key", key}, {"valueType", PrefTypeName(TypeOf(value))}, {"value", TraceValue(value)}});
}

} // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue)
{
    return Read<std::int32_t>(key).value_or(defaultValue);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue)
{
    return Read<float>(key).value_or(defaultValue);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue)
{
    auto value = Read<std::string>(key);
    return value ? std::move(*value) : std::string(defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value)
{
    Write(key, std::int32_t{value});
}

void PlayerPrefs::SetFloat(std::string_view key, float value)
{
    Write(key, value);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value)
{
    Write(key, std::string(value));
}

bool PlayerPrefs::HasKey(std::string_view key)
{
    // True for a value of any type, so a key can exist while GetInt still returns its default.
    return Current()->Get(key).has_value();
}

void PlayerPrefs::DeleteKey(std::string_view key)
{
    Current()->Delete(key);
    Trace::Emit("pref_delete", {{"key", key}});
}

void PlayerPrefs::DeleteAll()
{
    Current()->Clear();
    Trace::Emit("pref_clear");
}

bool PlayerPrefs::Save()
{
    return Current()->Flush();
}

std::uint64_t PlayerPrefs::LastWrite()
{
    return Current()->Accepted();
}

bool PlayerPrefs::IsDurable(std::uint64_t write)
{
    // One count covers all earlier writes: with 5 durable, write 5 passes and write 6 does not.
    return Current()->Durable() >= write;
}

std::string PlayerPrefs::TakeNotice()
{
    PrefsNotice notice = Current()->Notice();
    // Notices are told apart by id, not text, so a new id is shown even when its wording repeats.
    if (notice.text.empty() || notice.id == Prefs().noticeShown)
        return {};
    Prefs().noticeShown = notice.id;
    return std::move(notice.text);
}

// Without the reset of noticeShown, notice 1 of the new store would pass for notice 1 of the old
// one and stay hidden.
void PlayerPrefs::SetStore(std::shared_ptr<PrefsStore> store)
{
    Current() = store ? std::move(store) : std::make_shared<MemoryPrefsStore>();
    Prefs().noticeShown = 0; // a store numbers its notices from 1
}

PrefsStore& PlayerPrefs::Store()
{
    return *Current();
}

// Holds its own share of the store, so Release reaches the store that got Hold even if SetStore
// replaces the current one in between.
PlayerPrefs::Batch::Batch() : mStore(Current())
{
    mStore->Hold();
}

PlayerPrefs::Batch::~Batch()
{
    mStore->Release();
}

} // namespace engine
