#pragma once

#include "engine/prefs/PrefsStore.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The game's preferences: typed values under case-sensitive keys. A read of a missing key, or of
// a key holding another type (a string read with GetInt), returns the default. Every write is
// durable when it returns and is traced ("pref_set" {key, valueType, value}, "pref_delete" {key},
// "pref_clear" {}). Main thread only.
//
// The calls go to the current store, which the app sets at start-up
// (SetStore(SqlitePrefsStore::Open(PrefsFilePath(dataDir)))); until then an in-memory store.
class PlayerPrefs
{
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes are durable already; this only retries writes that failed, so it costs nothing
    // when storage is healthy and may be called at every checkpoint.
    static void Save();

    // Replaces the current store; null puts a fresh in-memory store in its place.
    static void SetStore(std::shared_ptr<PrefsStore> store);
    static PrefsStore& Store();
};

} // namespace engine
