#pragma once

#include "engine/prefs/PrefsStore.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The game's preferences: typed values under case-sensitive keys. A read of a missing key, or of
// a key holding another type (a string read with GetInt), returns the default. Every write is
// traced ("pref_set" {key, valueType, value}, "pref_delete" {key}, "pref_clear" {}). Main
// thread only.
//
// A write is accepted at once: reads see it from then on, and it costs the frame no disk work.
// It is durable a moment later, when the store's writer has it on the disk; LastWrite() and
// IsDurable() tell when, and Save() waits for it. Progress the game reports to the player as
// saved is reported after IsDurable() (or Save()) says so.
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
    // Waits until every write so far is durable, for at most one write attempt (so at most
    // about the store's busy timeout); true when they are. For a clean exit, not for frames.
    static bool Save();
    // The number of the last write, and whether the writes up to `write` are durable.
    static std::uint64_t LastWrite();
    static bool IsDurable(std::uint64_t write);
    // The text to show the player once, when saving has newly become impossible (a full disk,
    // a read-only or locked folder); empty otherwise, and empty again on the next call.
    static std::string TakeNotice();

    // Replaces the current store; null puts a fresh in-memory store in its place.
    static void SetStore(std::shared_ptr<PrefsStore> store);
    static PrefsStore& Store();

    // Writes made while a Batch lives reach the disk in one transaction: all of them or none.
    class Batch
    {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        std::shared_ptr<PrefsStore> mStore;
    };
};

} // namespace engine
