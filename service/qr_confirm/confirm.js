// Confirms the desktop's QR sign-in: the session is the last segment of this
// page's address; the user proves an e-mail address with a code.
'use strict';

const sessionId = location.pathname.split('/').pop();
const $ = (id) => document.getElementById(id);

function say(text, tone) {
  const status = $('status');
  status.textContent = text;
  if (tone) status.dataset.tone = tone;
  else delete status.dataset.tone;
}

async function call(path, body) {
  let reply;
  try {
    reply = await fetch(path, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', Accept: 'application/json' },
      body: JSON.stringify(body),
    });
  } catch {
    throw new Error('无法连接服务，请检查网络后重试');
  }
  let envelope = null;
  try {
    envelope = await reply.json();
  } catch {
    // a reply that is not the envelope falls through to the generic text
  }
  if (!reply.ok || !envelope || envelope.success !== true) {
    const error = new Error((envelope && typeof envelope.message === 'string' && envelope.message) || '请求失败');
    error.status = reply.status;
    throw error;
  }
  return envelope.data;
}

function closeForm(text, tone) {
  $('form').hidden = true;
  $('lead').hidden = true;
  say(text, tone);
}

async function open() {
  try {
    const data = await call('/api/auth/wechat-qr/scan', { session_id: sessionId });
    if (data.status === 'confirmed') closeForm('已确认登录，请回到电脑上继续使用。', 'ok');
    else if (data.status !== 'scanned') closeForm(data.message || '二维码已失效，请在电脑上刷新二维码', 'error');
    else $('email').focus();
  } catch (error) {
    say(error.message, 'error');
  }
}

async function sendCode() {
  const email = $('email').value.trim();
  if (!email) {
    say('请填写邮箱地址', 'error');
    $('email').focus();
    return;
  }
  $('send').disabled = true;
  try {
    await call('/api/auth/send-email-code', { email, force_send: true });
    say('验证码已发送，请查看运行 kavro_service 的终端', null);
    $('code').focus();
  } catch (error) {
    say(error.message, 'error');
  } finally {
    $('send').disabled = false;
  }
}

async function confirmLogin(event) {
  event.preventDefault();
  const email = $('email').value.trim();
  const code = $('code').value.trim();
  if (!email) return say('请填写邮箱地址', 'error');
  if (!code) return say('请填写验证码', 'error');
  $('confirm').disabled = true;
  say('正在确认…', null);
  try {
    await call('/api/auth/wechat-qr/confirm', { session_id: sessionId, email, code });
    closeForm('已确认登录，请回到电脑上继续使用。', 'ok');
  } catch (error) {
    if (error.status === 410) closeForm(error.message, 'error');
    else say(error.message, 'error');
  } finally {
    $('confirm').disabled = false;
  }
}

$('send').addEventListener('click', sendCode);
$('form').addEventListener('submit', confirmLogin);
open();
