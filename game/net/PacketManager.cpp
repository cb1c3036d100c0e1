// The queue itself: adding, the per-frame send of the head and the completion
// of an exchange. The request-building operations live in PacketManager*.cpp
// by family.
#include "game/net/PacketManager.h"

#include "engine/scene/GameObject.h"
#include "game/analytics/ZorvanDebug.h"
#include "game/net/NetLog.h"
#include "game/net/ServerManager.h"

const char* PacketTypeName(PacketType type) {
    return type == PacketType::Online ? "Online" : "Offline";
}

void PacketManager::AddPacket(Packet packet) {
    packet.Serial = s_nextSerial++;
    PacketQueue.push_back(std::move(packet));
}

void PacketManager::ResetQueue() {
    PacketQueue.clear();
    if (Me) {
        Me->Timer = 0;
        Me->Retry = 0;
        Me->m_inFlight = 0;
    }
}

void PacketManager::Awake() {
    Me = this;
    if (!NoConnection) {
        NoConnection = gameObject().GetComponent<GUINoConnection>();
        if (!NoConnection)
            NoConnection = &gameObject().AddComponent<GUINoConnection>();
    }
}

void PacketManager::OnDestroy() {
    if (Me == this)
        Me = nullptr;
}

void PacketManager::Update() {
    if (PacketQueue.empty())
        return;
    if (!ServerManager::ServerEnabled)
        return; // offline: requests wait
    if (Timer <= 0) {
        if (RetryCount <= 0 || Retry < RetryCount) {
            SendHead();
        } else if (m_inFlight == 0) {
            // Every allowed send has ended and the request is still here (a request that
            // asked to be retried): give it up.
            Packet& head = PacketQueue.front();
            ZorvanDebug::LogError("Request given up after " + std::to_string(Retry) +
                                  " sends: " + NetLog::RedactUrl(head.Url));
            Fail(head, 0, "no answer");
            Packet done = std::move(head);
            RemoveHead();
            if (done.Callback)
                done.Callback(std::nullopt);
            return;
        }
        // Otherwise the last send is still under way: its answer completes the request.
    }
    Timer -= engine::Time::deltaTime();
}

void PacketManager::SendHead() {
    Packet& head = PacketQueue.front();
    ZorvanDebug::Log("ReqUrl: " + NetLog::RedactUrl(head.Url) + "\n", DebugMODE::ExtendedDebug);
    std::optional<nlohmann::ordered_json> body = head.JsonDic;
    if (head.BodyAtSend)
        body = head.BodyAtSend();
    const std::uint64_t serial = head.Serial;
    ++Retry;
    ++m_inFlight;
    Timer = TimeOut;
    ServerManager::SendRequest(head.Kind, head.Url, head.ExtraInfo, body,
                               [serial](int code, const std::string& answer) {
                                   if (PacketManager::Me)
                                       PacketManager::Me->Complete(serial, code, answer);
                               });
}

void PacketManager::RemoveHead() {
    PacketQueue.pop_front();
    Timer = 0;
    Retry = 0;
    m_inFlight = 0;
}

void PacketManager::Complete(std::uint64_t serial, int code, const std::string& body) {
    if (PacketQueue.empty() || PacketQueue.front().Serial != serial) {
        // A second send's answer after the request completed: it belongs to no request now.
        ZorvanDebug::Log("Late answer ignored: code[" + std::to_string(code) + "]", DebugMODE::ExtendedDebug);
        return;
    }
    if (m_inFlight > 0)
        --m_inFlight;
    Packet& head = PacketQueue.front();
    if (code == 200) {
        if (ZorvanDebug::IsEnabled(DebugMODE::ExtendedDebug))
            ZorvanDebug::Log("code[" + std::to_string(code) + "] ReqUrl :" + NetLog::RedactUrl(head.Url) +
                                 "\n" + NetLog::RedactText(body) + "\n",
                             DebugMODE::ExtendedDebug);
        Packet done = std::move(head);
        RemoveHead();
        if (done.Callback)
            done.Callback(body);
        return;
    }
    if (head.OnRefused && code != 0 && head.OnRefused(code, body)) {
        ZorvanDebug::LogWarning("code[" + std::to_string(code) + "] refused: " + NetLog::RedactUrl(head.Url));
        RemoveHead();
        return;
    }
    Fail(head, code, body);
    if (head.Retry)
        return; // stays at the head, sent again when Timer runs out
    Packet done = std::move(head);
    RemoveHead();
    if (done.Callback)
        done.Callback(std::nullopt);
}

void PacketManager::Fail(Packet& head, int code, const std::string& body) {
    if (ZorvanDebug::IsEnabled(DebugMODE::DefaultDebug))
        ZorvanDebug::Log("Is User Offline? " + head.Kind + ":" + NetLog::RedactUrl(head.Url) + " " +
                             NetLog::RedactUrl(head.ExtraInfo.value_or("")) + " " +
                             PacketTypeName(head.PType),
                         DebugMODE::DefaultDebug);
    // Errors reach the log whatever the level.
    ZorvanDebug::LogError("code[" + std::to_string(code) + "] ReqUrl: " + NetLog::RedactUrl(head.Url) + "\n" +
                              NetLog::RedactText(body) + "\n",
                          DebugMODE::DefaultDebug);
    if (head.PType == PacketType::Online && NoConnection)
        NoConnection->Show();
}
