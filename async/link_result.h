#pragma once

#include <cstdint>
#include <string>

/// The outcome of an operation of the serial channel.
enum class ChannelResult : uint16_t {
    Success = 0,
    Timeout = 1,
    ConnectionLost = 3,
    NotOpen = 4,
    BadConfiguration = 5,
    Aborted = 6,
    InvalidOperation = 7,
    DriverError = 8,
    NoCts = 10,
    UnexpectedResponse = 11,
    Busy = 12,
    NoAnswer = 13,
    NoDialTone = 14,
    NoModemProfile = 15,
    NoSuchDevice = 16,
    NoPhoneNumber = 17,
    DeviceInUse = 18,
};

/// The outcome of everything above the channel.
enum class LinkResult : uint16_t {
    Success,
    NoData,
    SendInProgress,
    CallInProgress,
    ListenInProgress,
    CallRejected,
    InvalidSubSession,
    ConnectionLost,
    CommError,
    Timeout,
    FrameTooLong,
    BadCrc,
    FrameTooShort,
    PacketCorrupted,
    InvalidPacketType,
    RetryLimit,
    InvalidOperation,
    IntraPacketTimeout,
    InvalidMessage,
    Aborted,
    GeneralFailure,
    BadConfiguration,
    BufferExceeded,
    SenderOverflowed,
    ModemInitFailure,
    UnexpectedResponse,
    Busy,
    NoAnswer,
    NoDialTone,
    NoModemProfile,
    NoSuchDevice,
    DeviceInUse,
    NoPhoneNumber,
};

LinkResult MapChannelResult(ChannelResult result);
std::string ResultText(LinkResult result);
