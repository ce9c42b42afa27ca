// Emoji of the review editor's emoji sheet, in seven groups; a few repeat within a group.
export interface EmojiGroup {
  name: string;
  emoji: readonly string[];
}

const split = (text: string) => text.split(' ');

export const EMOJI_GROUPS: readonly EmojiGroup[] = [
  { name: '常用表情', emoji: split('😀 😃 😄 😁 😆 😅 🤣 😂 🙂 😉 😊 😇 🥰 😍 🤩 😘 😋 😜 🤪 🤗 🤔 😎 🥳 😏 😴 😭 😡 👍 🙏') },
  { name: '心情', emoji: split('😀 😊 🥰 😍 🤩 😎 🥳 😌 😇 🙂 😐 😑 😶 🙄 😏 😒 😔 😟 😕 🙁 😣 😖 😫 😩 🥺 😢 😭 😤 😠 😡 🤯 😳 😱 😨 😰 😴') },
  { name: '评分', emoji: split('⭐ 🌟 ✨ 💫 🔥 💯 ✅ ❌ ⭕ ❗ ❓ 👍 👎 👏 🙌 💪 👌 ✌️ 🤞 🤝 🏆 🥇 🥈 🥉 🏅 🎖️ 🎯 🎉 🎊 🎁 ❤️ 🧡 💛 💚 💙 💜 🖤 🤍 🤎 💔 💖 💗 💓 💞 💕 💘 💝 1️⃣ 2️⃣ 3️⃣ 4️⃣ 5️⃣ 6️⃣ 7️⃣ 8️⃣ 9️⃣ 🔟 🆗 🆒 🆕 🆙 🔝 🔜 ➕ ➖ ✖️ ➗ 🔺 🔻 🔸 🔹 🟢 🟡 🔴 🔵 🟣 🟠 ⚪ ⚫ 📈 📉 📊 🌈 ☀️ 🌙 ⚡ 🌸 🍀 🎵 🎶 💡 📌 📍 🚩 🏁 ⭐ 👍') },
  { name: '日常', emoji: split('☕ 🍵 📚 📖 ✏️ 📝 💻 📱 ⌚ ⏰ 🛏️ 🛁 🧹 🧺 🧴 🪥 🛒 🚗 🚌 🚇 🚲 🏠 🏢 🏫 🌳 🌧️ ☔ ⛅ 🐶 🐱 🌷 🎬 🎮 🎧 📷 🧸 🎨 ✈️ 💤 💊') },
  { name: '运动', emoji: split('🏃 🚶 🧘 🏋️ 🤸 🚴 🏊 🤽 🏄 🧗 ⛹️ 🤾 🏌️ 🏇 ⛷️ 🏂 🤺 🥋 🥊 🏀 ⚽ 🏈 ⚾ 🥎 🎾 🏐 🏉 🥏 🎱 🏓 🏸 🏒 🏑 🥍 🏏 ⛳ 🏹 🎣 🤿 🛹 🛼 ⛸️ 🥌 🎿 🛷 🏆 💪') },
  { name: '食品', emoji: split('🍏 🍎 🍐 🍊 🍋 🍌 🍉 🍇 🍓 🫐 🍈 🍒 🍑 🥭 🍍 🥥 🥝 🍅 🍆 🥑 🥦 🥬 🥒 🌶️ 🌽 🥕 🧄 🧅 🥔 🍠 🥐 🥯 🍞 🥖 🥨 🧀 🥚 🍳 🧈 🥞 🧇 🥓 🥩 🍗 🍖 🌭 🍔 🍟 🍕 🥪 🥙 🧆 🌮 🌯 🥗 🥘 🍝 🍜 🍲 🍛 🍣 🍱 🥟 🍤 🍙 🍚 🍘 🍥 🥠 🍢 🍡 🍧 🍨 🍦 🥧 🧁 🍰 🎂 🍮 🍭 🍬') },
  { name: '国旗', emoji: split('🇨🇳 🇭🇰 🇲🇴 🇯🇵 🇰🇷 🇸🇬 🇲🇾 🇹🇭 🇻🇳 🇮🇳 🇮🇩 🇵🇭 🇦🇺 🇳🇿 🇺🇸 🇨🇦 🇲🇽 🇧🇷 🇦🇷 🇨🇱 🇬🇧 🇮🇪 🇫🇷 🇩🇪 🇮🇹 🇪🇸 🇵🇹 🇳🇱 🇧🇪 🇨🇭 🇦🇹 🇸🇪 🇳🇴 🇩🇰 🇫🇮 🇮🇸 🇵🇱 🇨🇿 🇬🇷 🇹🇷 🇪🇬 🇿🇦 🇳🇬 🇰🇪 🇦🇪 🇸🇦 🇺🇳') },
];

/** Emoji as inserted: without variation selectors. */
export const plainEmoji = (emoji: string) => emoji.replace(/\uFE0F/g, '');
