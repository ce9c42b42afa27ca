// Binds the login view to the state store's sign-in state and actions.
import { useRawAppState } from '../state/main_state';
import { LoginPage } from './LoginPage';

export function LoginRoute() {
  const { state, actions } = useRawAppState();
  return (
    <LoginPage
      email={state.loginEmail}
      code={state.loginCode}
      loading={state.ui.loading}
      cooldown={state.ui.codeCooldown}
      message={state.ui.message}
      weChatQrLogin={state.weChatQrLogin}
      onEmailChange={actions.setLoginEmail}
      onCodeChange={actions.setLoginCode}
      onSendCode={() => void actions.sendCode()}
      onLogin={() => void actions.login()}
      onWeChatQrLogin={() => void actions.openWeChatQrLogin()}
      onRefreshWeChatQrLogin={() => void actions.refreshWeChatQrLogin()}
      onCloseWeChatQrLogin={actions.closeWeChatQrLogin}
    />
  );
}
