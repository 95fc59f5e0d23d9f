#include "settings/SecretProtectorSodium.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>

#include "platform/PosixFiles.h"
#include "platform/UserFolders.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsFileSystem.h"

namespace korvex::settings {

namespace {

using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// Wipes the key from memory when it goes out of scope.
struct KeyHolder {
    Key key{};
    ~KeyHolder() { sodium_memzero(key.data(), key.size()); }
};

enum class KeyRead { Ok, Missing, Damaged };

KeyRead ReadKey(const std::string& path, Key& key) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return errno == ENOENT ? KeyRead::Missing : KeyRead::Damaged;
    // One byte more than a key, to notice a file that is too long.
    std::array<unsigned char, crypto_secretbox_KEYBYTES + 1> buffer{};
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const ssize_t got = ::read(fd, buffer.data() + filled, buffer.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    const bool whole = filled == key.size();
    if (whole) std::copy_n(buffer.begin(), key.size(), key.begin());
    sodium_memzero(buffer.data(), buffer.size());
    return whole ? KeyRead::Ok : KeyRead::Damaged;
}

// Makes a new key file whole, under a temporary name first, so that no
// reader ever sees a part of a key. A damaged key file is replaced; a key
// file another process made meanwhile wins over ours. A key file that cannot
// be made fails the save as a refused write naming the key file, so that the
// user learns which file is at fault.
void CreateKeyFile(const std::string& path, bool replaceDamaged) {
    const std::string folder = FolderOfPath(path);
    if (!platform::EnsureFolder(folder)) throw SettingsWriteError(path);
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());  // mode 0600
    if (fd < 0) throw SettingsWriteError(path);
    KeyHolder fresh;
    randombytes_buf(fresh.key.data(), fresh.key.size());
    const bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 &&
                         platform::WriteAll(fd, fresh.key.data(), fresh.key.size()) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    bool placed = false;
    if (written && closed) {
        placed = replaceDamaged ? ::rename(temporary.c_str(), path.c_str()) == 0
                                : (::link(temporary.c_str(), path.c_str()) == 0 || errno == EEXIST);
    }
    ::unlink(temporary.c_str());
    if (!placed) throw SettingsWriteError(path);
    platform::SyncFolder(folder);
}

class SodiumSecretProtector final : public SecretProtector {
public:
    explicit SodiumSecretProtector(std::string keyFilePath) : keyFilePath_(std::move(keyFilePath)) {
        if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    }

    std::string Protect(std::string_view plain) override {
        // No per-user folder for the key: nothing can be kept.
        if (keyFilePath_.empty()) return {};
        KeyHolder holder;
        KeyRead state = ReadKey(keyFilePath_, holder.key);
        if (state != KeyRead::Ok) {
            // Nothing protected with a damaged key can be read back anyway.
            CreateKeyFile(keyFilePath_, state == KeyRead::Damaged);
            state = ReadKey(keyFilePath_, holder.key);
            if (state != KeyRead::Ok) throw SettingsWriteError(keyFilePath_);
        }
        std::string result(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
        auto* out = reinterpret_cast<unsigned char*>(result.data());
        randombytes_buf(out, crypto_secretbox_NONCEBYTES);
        crypto_secretbox_easy(out + crypto_secretbox_NONCEBYTES,
                              reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), out,
                              holder.key.data());
        return result;
    }

    bool Unprotect(std::string_view protectedBytes, std::string& plain) override {
        if (!LooksProtected(protectedBytes) || keyFilePath_.empty()) return false;
        constexpr std::size_t overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
        KeyHolder holder;
        if (ReadKey(keyFilePath_, holder.key) != KeyRead::Ok) return false;
        const auto* in = reinterpret_cast<const unsigned char*>(protectedBytes.data());
        std::string result(protectedBytes.size() - overhead, '\0');
        if (crypto_secretbox_open_easy(
                reinterpret_cast<unsigned char*>(result.data()), in + crypto_secretbox_NONCEBYTES,
                protectedBytes.size() - crypto_secretbox_NONCEBYTES, in, holder.key.data()) != 0) {
            return false;
        }
        plain = std::move(result);
        return true;
    }

    bool LooksProtected(std::string_view bytes) const override {
        // A nonce and a MAC at least; nothing else marks secretbox's bytes.
        return bytes.size() >= crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    }

private:
    std::string keyFilePath_;
};

}  // namespace

std::unique_ptr<SecretProtector> CreateSodiumSecretProtector(std::string keyFilePath) {
    return std::make_unique<SodiumSecretProtector>(std::move(keyFilePath));
}

std::string DefaultSecretKeyFile() {
    const std::string folder = platform::UserDataFolder();
    return folder.empty() ? std::string() : folder + "/password.key";
}

std::unique_ptr<SecretProtector> CreatePlatformSecretProtector() {
    return CreateSodiumSecretProtector(DefaultSecretKeyFile());
}

}  // namespace korvex::settings
