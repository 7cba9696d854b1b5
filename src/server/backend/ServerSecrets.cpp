/*
 * Derives keys, hashes text and keeps the server's TLS identity, with OpenSSL doing the
 * cryptography. LoadOrMakeTlsIdentity() looks for both PEM files, has MakeSelfSigned() make them
 * when either is absent, and then reads the certificate back from disk to compute its pin. The pin
 * therefore describes the certificate file that is there, whichever start wrote it. Failures to
 * read, encode or sign surface as std::runtime_error.
 */
#include "server/backend/ServerSecrets.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/pem.h>
#include <openssl/sha.h>
#include <openssl/x509.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace server {
namespace {

constexpr char kHex[] = "0123456789abcdef";
constexpr long kCertificateDays = 3650;

std::string ToHex(const unsigned char* data, std::size_t size) {
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        // High half first: the byte 0xAF gives 10 and then 15, which is "af".
        out += kHex[data[i] >> 4];
        out += kHex[data[i] & 15];
    }
    return out;
}

/// Writes a new file that only its owner can read; fails when the file exists, so two starts cannot both make one.
bool WriteOwnerOnly(const std::filesystem::path& path, const std::string& bytes) {
    // O_EXCL makes the existence check and the creation one step, and the mode holds from the
    // moment of creation, so there is no interval in which others could open the key.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return false;
    std::size_t written = 0;
    // A single write may take fewer bytes than it was given, so the loop goes on from the count
    // written so far.
    while (written < bytes.size()) {
        const auto n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) {
            ::close(fd);
            throw std::runtime_error("cannot write " + path.string());
        }
        written += static_cast<std::size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    return true;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Base64(const unsigned char* data, int size) {
    // Each 3 bytes become 4 characters, with the last group padded: a 32-byte digest needs 4 *
    // ((32 + 2) / 3) = 44. The terminating zero that EVP_EncodeBlock adds falls on the string's
    // own terminator.
    std::string out(static_cast<std::size_t>(4 * ((size + 2) / 3)), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, size);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::string PemOf(const std::function<int(BIO*)>& write) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    // The callback reports success as 1, as the PEM writers do. The text lives inside the memory
    // BIO, so it is copied into a string before the BIO is freed on return.
    if (!bio || write(bio.get()) != 1) throw std::runtime_error("cannot encode a TLS identity");
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

void MakeSelfSigned(const TlsIdentity& identity, const std::string& hostName) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
    if (!key || !certificate) throw std::runtime_error("cannot make a TLS key");
    // The field counts from zero: 2 means an X.509 version 3 certificate.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), static_cast<long>(time(nullptr)));
    // Valid from an hour ago, so that a client whose clock runs somewhat slow does not find the
    // certificate not yet in force.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), kCertificateDays * 24 * 3600);
    X509_set_pubkey(certificate.get(), key.get());
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(hostName.c_str()), -1, -1, 0);
    // Issuer and subject are the same name, as a self-signed certificate requires. This and all
    // the fields above must be set before X509_sign, because the signature covers them.
    X509_set_issuer_name(certificate.get(), name);
    if (X509_sign(certificate.get(), key.get(), EVP_sha256()) == 0) throw std::runtime_error("cannot sign a certificate");
    const std::string keyPem =
        PemOf([&](BIO* bio) { return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
    const std::string certificatePem = PemOf([&](BIO* bio) { return PEM_write_bio_X509(bio, certificate.get()); });
    // The key first: a certificate without its key on disk would be of no use at the next start.
    if (WriteOwnerOnly(identity.privateKey, keyPem)) WriteOwnerOnly(identity.certificate, certificatePem);
}

}  // namespace

protocol::TicketKey DeriveKey(const protocol::TicketKey& key, const std::string& label) {
    // Room for the largest digest OpenSSL has; the length that HMAC reports, 32 bytes for SHA-256,
    // then cuts it down.
    protocol::TicketKey derived(EVP_MAX_MD_SIZE);
    unsigned int size = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(label.data()),
         label.size(), derived.data(), &size);
    derived.resize(size);
    return derived;
}

TlsIdentity LoadOrMakeTlsIdentity(const std::filesystem::path& folder, const std::string& hostName) {
    TlsIdentity identity{folder / "tls-certificate.pem", folder / "tls-key.pem", {}};
    if (!std::filesystem::exists(identity.certificate) || !std::filesystem::exists(identity.privateKey))
        MakeSelfSigned(identity, hostName);
    identity.publicKeyPin = PublicKeyPinOf(identity.certificate);
    return identity;
}

std::string PublicKeyPinOf(const std::filesystem::path& certificate) {
    const std::string pem = ReadFile(certificate);
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
    std::unique_ptr<X509, decltype(&X509_free)> x509(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr), X509_free);
    if (!x509) throw std::runtime_error("cannot read the certificate " + certificate.string());
    unsigned char* der = nullptr;
    // With a null pointer passed in, i2d_PUBKEY allocates the buffer itself, hence the
    // OPENSSL_free below. Only the public key is encoded and hashed, so a new certificate for the
    // same key keeps the same pin.
    const int size = i2d_PUBKEY(X509_get0_pubkey(x509.get()), &der);
    if (size <= 0) throw std::runtime_error("cannot read the public key of " + certificate.string());
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(der, static_cast<std::size_t>(size), digest);
    OPENSSL_free(der);
    return "sha256//" + Base64(digest, SHA256_DIGEST_LENGTH);
}

std::string Sha256Hex(const std::string& text) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    return ToHex(digest, sizeof digest);
}

}  // namespace server
