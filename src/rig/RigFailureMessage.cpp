#include "rig/RigFailureMessage.h"

#include "text/Cp932Codec.h"

namespace korvex::rig {

namespace {

// UTF-8 here, converted to code page 932 when a message is made.
std::string WhatFailedUtf8(RigFailure what) {
    switch (what) {
        case RigFailure::UnknownModel:
            return "リグの機種が Hamlib にありません。";
        case RigFailure::PortNotAccepted:
            return "リグのポートか通信速度を Hamlib が受け付けません。";
        case RigFailure::PortMissing:
            return "リグのポートがありません。";
        case RigFailure::CannotConnect:
            return "リグに接続できません。";
        case RigFailure::NoAnswer:
            return "リグから応答がありません。";
        case RigFailure::NoFrequency:
            return "リグから周波数を読めません。";
        case RigFailure::NotAFrequency:
            return "リグの答えが周波数ではありません。";
        case RigFailure::NoMode:
            return "リグからモードを読めません。";
        case RigFailure::TimedOut:
            return "リグが " + std::to_string(kRigReadBoundSeconds) + " 秒以内に答えません。";
        case RigFailure::StillBusy:
            return "前のリグの読み取りがまだ終わっていません。";
        case RigFailure::NotInstalled:
            return "OmniRig がインストールされていません。";
        case RigFailure::NotOnline:
            return "OmniRig のリグが使える状態ではありません。";
        case RigFailure::NotOnThisSystem:
            return "OmniRig は Windows でだけ使えます。";
        case RigFailure::NoRadioBehind:
            return "FLRig に無線機がつながっていません (FLRig の設定で無線機を選んでください)。";
        case RigFailure::PeerFault:
            return "FLRig がエラーを返しました。";
        case RigFailure::WrongType:
            return "FLRig の答えの型が違います。";
        case RigFailure::AnswerCut:
            return "FLRig の答えが途中で切れました。";
        case RigFailure::AnswerEndless:
            return "FLRig の答えが終わりません。";
        case RigFailure::NotXmlRpc:
            return "FLRig の答えが XML-RPC の応答として読めません。";
    }
    return "リグを読めません。";
}

// "OmniRig 2 の Rig 1", in code page 932.
std::string OmniRigRigName(const RigSettings& settings) {
    return "OmniRig " + std::to_string(settings.omniRigVersion) + text::Utf8ToCp932(" の Rig ") +
           std::to_string(settings.omniRigRig);
}

}  // namespace

std::string RigFailureMessage(RigFailure what, const RigSettings& settings, const RigModelInfo* model,
                              std::string_view detail) {
    using text::Utf8ToCp932;
    std::string message = Utf8ToCp932(WhatFailedUtf8(what));
    if (settings.source == RigSource::OmniRig) {
        message += "\n" + OmniRigRigName(settings);
    } else if (settings.source == RigSource::Flrig) {
        message += "\nFLRig: " + settings.flrigAddress;
    } else {
        message += "\n" + Utf8ToCp932("機種: ") + std::to_string(settings.model);
        if (model != nullptr) {
            message += " " + model->manufacturer + " " + model->name;
        } else {
            message += Utf8ToCp932(" (Hamlib の一覧にない番号)");
        }
        message += "\n" + Utf8ToCp932("ポート: ") + settings.port;
        if (model != nullptr && model->serialPort && settings.serialSpeed > 0) {
            message += " (" + std::to_string(settings.serialSpeed) + " bps)";
        }
    }
    if (!detail.empty()) {
        message += "\n";
        message += detail;
    }
    return message;
}

std::string HamlibErrorDetail(std::string_view errorText) { return "Hamlib: " + std::string(errorText); }

std::string ConnectionWaitDetail() {
    return "TCP: no connection within " + std::to_string(kRigWaitMilliseconds) + " ms";
}

}  // namespace korvex::rig
