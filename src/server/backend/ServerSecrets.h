#pragma once

#include "protocol/Ticket.h"

#include <filesystem>
#include <string>

namespace server {

/// A key for another use, derived from `key` and a label, so that what one signs the other never accepts.
protocol::TicketKey DeriveKey(const protocol::TicketKey& key, const std::string& label);

/// A certificate and its private key as PEM files.
struct TlsIdentity {
    std::filesystem::path certificate;
    std::filesystem::path privateKey;
    /// "sha256//" and the base64 SHA-256 of the certificate's public key: what a client pins.
    std::string publicKeyPin;
};

/// The identity in `folder` ("tls-certificate.pem", "tls-key.pem"), made self-signed at first start.
TlsIdentity LoadOrMakeTlsIdentity(const std::filesystem::path& folder, const std::string& hostName);

/// The pin of the public key of a PEM certificate file.
std::string PublicKeyPinOf(const std::filesystem::path& certificate);

/// Hex SHA-256 of a text, for values that are kept only as digests.
std::string Sha256Hex(const std::string& text);

}  // namespace server
